/*
 * Reads the skill table and answers questions about a skill at a given level. RkSkillData::init
 * reads two elements, "skills" and "upgrade", each of which carries a setting in its attributes
 * and rows in its children. Every skill row in turn loads its own list of level rows. The getters
 * of RkSkillTemplate go through getLevelTemplate to one of those rows, so they depend on the
 * levels list and not on the skill's own figures.
 */
#include "Classes/data/RkSkillData.h"

#include "Classes/data/RkDataLookup.h"

bool RkSkillLevelTemplate::init() {
    tinyxml2::XMLElement* e = getXmlRoot();
    level.bind(e, "level");
    hp.bind(e, "hp");
    def.bind(e, "def");
    speed.bind(e, "speed");
    dodge.bind(e, "dodge");
    att.bind(e, "att");
    hit.bind(e, "hit");
    att_angle.bind(e, "att_angle");
    oil.bind(e, "oil");
    ammos.bind(e, "ammos");
    duration.bind(e, "duration");
    detect_range.bind(e, "detect_range");
    return true;
}

bool RkSkillTemplate::init() {
    tinyxml2::XMLElement* e = getXmlRoot();
    name.bind(e, "name");
    lock_id.bind(e, "lock_id");
    can_forget.bind(e, "can_forget");
    can_study.bind(e, "can_study");
    icon.bind(e, "icon");
    type.bind(e, "type");
    hp.bind(e, "hp");
    def.bind(e, "def");
    speed.bind(e, "speed");
    dodge.bind(e, "dodge");
    att.bind(e, "att");
    hit.bind(e, "hit");
    att_angle.bind(e, "att_angle");
    oil.bind(e, "oil");
    ammos.bind(e, "ammos");
    instructor.bind(e, "instructor");
    duration.bind(e, "duration");
    soldier_type.bind(e, "soldier_type");
    detect_range.bind(e, "detect_range");
    free_count.bind(e, "free_count");
    unlock.loadChilds(RkDataBase::FindXmlChildByTag(e, "unlock"));
    shopping.loadChilds(RkDataBase::FindXmlChildByTag(e, "shopping"));
    // The child element is called "level", in the singular, though it holds the whole list; its
    // rows have a "level" attribute of their own.
    levels.loadChilds(RkDataBase::FindXmlChildByTag(e, "level"));
    return true;
}

// Matches the number itself, not the position in the list, so the level rows may stand in any
// order or have gaps.
RkSkillLevelTemplate* RkSkillTemplate::getLevelTemplate(int level) const {
    return levels.getByAttNameAndValue("level", level);
}

namespace {

// One figure of the skill's row for that level; a level without a row
// counts as none of it.
template <class Value>
Value levelValue(const RkSkillTemplate& skill, int level,
                 RkDataPropertyTemplate<Value> RkSkillLevelTemplate::*figure) {
    // The member pointer names the property to read, so int and float figures share one lookup.
    // Value() is 0 for both.
    RkSkillLevelTemplate* row = skill.getLevelTemplate(level);
    return row ? (row->*figure).get() : Value();
}

}  // namespace

// This getter and those below read the level row, not the skill's property of the same name. If
// the skill has hp 5 and its row for level 2 has hp 8, getHp(2) gives 8; getHp(9) gives 0 when
// there is no row for level 9.
int RkSkillTemplate::getHp(int l) const {
    return levelValue(*this, l, &RkSkillLevelTemplate::hp);
}
int RkSkillTemplate::getDef(int l) const {
    return levelValue(*this, l, &RkSkillLevelTemplate::def);
}
float RkSkillTemplate::getSpeed(int l) const {
    return levelValue(*this, l, &RkSkillLevelTemplate::speed);
}
int RkSkillTemplate::getDodge(int l) const {
    return levelValue(*this, l, &RkSkillLevelTemplate::dodge);
}
int RkSkillTemplate::getAtt(int l) const {
    return levelValue(*this, l, &RkSkillLevelTemplate::att);
}
int RkSkillTemplate::getHit(int l) const {
    return levelValue(*this, l, &RkSkillLevelTemplate::hit);
}
// The range comes from the "att_angle" figure of the level row.
int RkSkillTemplate::getAttRange(int l) const {
    return levelValue(*this, l, &RkSkillLevelTemplate::att_angle);
}
int RkSkillTemplate::getOil(int l) const {
    return levelValue(*this, l, &RkSkillLevelTemplate::oil);
}
int RkSkillTemplate::getAmmos(int l) const {
    return levelValue(*this, l, &RkSkillLevelTemplate::ammos);
}
int RkSkillTemplate::getDuration(int l) const {
    return levelValue(*this, l, &RkSkillLevelTemplate::duration);
}
float RkSkillTemplate::getDetectRange(int l) const {
    return levelValue(*this, l, &RkSkillLevelTemplate::detect_range);
}

RkSkillData::RkSkillData() {
    setFilePath(RkString("xml/skill.xml"));
}

bool RkSkillData::init() {
    tinyxml2::XMLElement* skills = findChildByTag("skills");
    tinyxml2::XMLElement* upgrade = findChildByTag("upgrade");
    // The medal cost sits on the "skills" element itself and max_level on "upgrade", beside the
    // rows that are loaded from the same two elements below.
    reset_consume_medal.bind(skills, "reset_consume_medal");
    max_level.bind(upgrade, "max_level");
    _skills.loadChilds(skills);
    _upgrades.loadChilds(upgrade);
    return true;
}

RkSkillTemplate* RkSkillData::getSkill(const std::string& name) const {
    // The match is by prefix, so the table order counts: "fire" finds "fire2" if that row stands
    // before "fire".
    return RkDataLookup::byNamePrefix(_skills, name);
}

void RkSkillData::getCanStudySkills(std::vector<RkSkillTemplate*>& out) const {
    for (RkSkillTemplate* skill : _skills.getRows()) {
        // A can_study of 0 is still let in and -1 is left out. Matches are appended to whatever
        // out holds.
        if (skill->can_study.get() >= 0) out.push_back(skill);
    }
}

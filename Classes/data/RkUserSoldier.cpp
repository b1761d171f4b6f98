/*
 * Builds, binds and equips the heroes and squads a player owns, and makes the copies that go into
 * a line-up. Creation writes a complete XML element first, then parses it into an object whose
 * init() binds the properties and looks up the table template by `title`. A new owned unit joins
 * the player's list last, while a line-up copy takes the same path but is handed to the caller.
 * Stats are not stored as sums: the getters add base value, offset and weapon on each call.
 */
#include "Classes/data/RkUserSoldier.h"

#include <algorithm>
#include <cmath>

#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkSoldierData.h"
#include "Classes/data/RkSuperData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserRows.h"
#include "Classes/data/RkUserSkill.h"
#include "Classes/data/RkUserWeapon.h"
#include "engine/Log.h"

namespace {

// Drives both the zeroing of a new unit's offsets and their transfer to a line-up copy, so a key
// added here takes part in both. Earned merit is in the list too, and so starts at 0.
const char* const kOffsets[] = {"hp_off",  "def_off", "speed_off", "dodge_off",
                                "att_off", "hit_off", "curr_merit"};

void copyAttributes(const tinyxml2::XMLElement* from, tinyxml2::XMLElement* to,
                    std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        // An attribute the unit lacks stays absent on the copy, so it reads
        // the same there.
        if (const char* text = from ? from->Attribute(key) : nullptr) to->SetAttribute(key, text);
    }
}

// A new unit element under the list's element, or null without a record.
tinyxml2::XMLElement* newUnitElement(tinyxml2::XMLElement* parent, const char* what) {
    if (!parent) {
        engine::log("user record: no list element for a new %s; not created", what);
        return nullptr;
    }
    // NewElement leaves the element outside the tree; InsertEndChild makes it the last entry of
    // the list.
    tinyxml2::XMLElement* e = parent->GetDocument()->NewElement("item");
    parent->InsertEndChild(e);
    return e;
}

}  // namespace

bool RkUserSoldierBase::init() {
    RkSoldierBase::init();
    loadByUser();
    tinyxml2::XMLElement* e = getXmlRoot();
    hp_off.bind(e, "hp_off");
    def_off.bind(e, "def_off");
    speed_off.bind(e, "speed_off");
    dodge_off.bind(e, "dodge_off");
    att_off.bind(e, "att_off");
    hit_off.bind(e, "hit_off");
    curr_merit.bind(e, "curr_merit");
    return true;
}

// Rated on getTotalAtt(), which leaves the unit's offsets out, so a change of att_off alone does
// not move the level.
int RkUserSoldierBase::getAttLevel() const {
    return RkSuperData::getRkSuperData()->getAttLevel(getTotalAtt());
}

bool RkUserSoldierBase::isHaveSkill(const std::string& skillName) const {
    // Whole names: a unit that knows a skill whose name merely begins with
    // the asked name has not learned it.
    for (const RkUserSkill* skill : skills.getRows()) {
        if (skill->name.getString() == skillName) return true;
    }
    return false;
}

void RkUserSoldierBase::addSkill(RkUserSkill* skill) {
    skills.add(skill);
}
void RkUserSoldierBase::removeSkill(RkUserSkill* skill) {
    skills.remove(skill);
}

// Uses the base figures without the `_off` values, unlike getAtt() and its neighbours. With att
// 40, def 20, hit 5 and a weapon of att 10 the result is 50 + (50 * 20) / 100 + 5 = 65. The
// product is divided last, so only the final fraction is dropped: 15 * 10 / 100 gives 1.
int RkUserSoldierBase::getTotalAtt() const {
    const RkWeaponTemplate* w = getWeapon();
    const int a = att.get() + (w ? w->att.get() : 0);
    const int d = def.get() + (w ? w->def.get() : 0);
    const int h = hit.get() + (w ? w->hit.get() : 0);
    return a + (a * d) / 100 + h;
}

// The weapon is looked up on each call, so the result follows a change of weapon at once. Base
// 100, offset 15 and a weapon of 20 give 135.
int RkUserSoldierBase::getHp() const {
    const RkWeaponTemplate* w = getWeapon();
    return hp.get() + hp_off.get() + (w ? w->hp.get() : 0);
}
int RkUserSoldierBase::getDef() const {
    const RkWeaponTemplate* w = getWeapon();
    return def.get() + def_off.get() + (w ? w->def.get() : 0);
}
int RkUserSoldierBase::getDodge() const {
    const RkWeaponTemplate* w = getWeapon();
    return dodge.get() + dodge_off.get() + (w ? w->dodge.get() : 0);
}
int RkUserSoldierBase::getAtt() const {
    const RkWeaponTemplate* w = getWeapon();
    return att.get() + att_off.get() + (w ? w->att.get() : 0);
}
int RkUserSoldierBase::getHit() const {
    const RkWeaponTemplate* w = getWeapon();
    return hit.get() + hit_off.get() + (w ? w->hit.get() : 0);
}
float RkUserSoldierBase::getSpeed() const {
    const RkWeaponTemplate* w = getWeapon();
    return speed.get() + speed_off.get() + (w ? w->speed.get() : 0.0f);
}

void RkUserSoldierBase::takeFromTemplate(const RkSoldierBase* unitTemplate,
                                         std::initializer_list<const char*> keys) {
    // Set before the early return, so hasTemplate() is right even when nothing is written. Without
    // a template the unit keeps the figures already on its element.
    _hasTemplate = unitTemplate != nullptr;
    if (!unitTemplate || !getXmlRoot()) return;
    // Runs at each init of a unit, so the element's values for these keys are replaced by the
    // table's, whatever was saved.
    for (const char* key : keys) {
        getXmlRoot()->SetAttribute(key,
                                   RkDataBase::getNodeAttOfInt(unitTemplate->getXmlRoot(), key));
    }
}

// Leaves out `type` and `title`, which the callers write themselves because heroes and squads
// treat the type differently.
void RkUserSoldierBase::copyUnitValues(const RkUserSoldierBase& from, tinyxml2::XMLElement* to) {
    copyAttributes(from.getXmlRoot(), to,
                   {"name", "lock_id", "oil", "icon", "hp", "def", "speed", "dodge", "att", "hit",
                    "ai_name", "merit", "peoples_max", "curr_peoples", "level"});
    for (const char* key : kOffsets) copyAttributes(from.getXmlRoot(), to, {key});
    copyAttributes(from.getXmlRoot(), to, {"weapon_name"});
}

// Creates fresh skill elements rather than moving the source's, since the copy may live under
// another parent and must not share them.
void RkUserSoldierBase::copySkills(const RkSoldierBase& from, tinyxml2::XMLElement* to) {
    tinyxml2::XMLElement* list = RkDataObjectBase::createNode(to, to->GetDocument(), "skills");
    for (RkUserSkill* skill : from.skills.getRows()) {
        RkUserSkill* copy =
            RkUserSkill::createRkUserSkill(skill->name.getString(), skill->level.get(), list);
        // Only the new element is wanted here. The object's reference is dropped, and the unit
        // built on the element reads its skills from there.
        if (copy) copy->release();
    }
}

void RkUserSoldierBase::writeTemplateValues(const RkSoldierBase& from, tinyxml2::XMLElement* to) {
    to->SetAttribute("weapon_name", from.weapon_name.getCString());
    to->SetAttribute("level", 1);
    // The template's name becomes the unit's `title`, the key by which init() finds the template
    // again. `name` is left to the caller, as a hero gets a name of its own.
    to->SetAttribute("title", from.name.getCString());
    to->SetAttribute("lock_id", from.lock_id.get());
    to->SetAttribute("oil", from.oil.get());
    to->SetAttribute("icon", from.icon.getCString());
    to->SetAttribute("hp", from.hp.get());
    to->SetAttribute("def", from.def.get());
    to->SetAttribute("speed", from.speed.get());
    to->SetAttribute("dodge", from.dodge.get());
    to->SetAttribute("att", from.att.get());
    to->SetAttribute("hit", from.hit.get());
    to->SetAttribute("ai_name", from.ai_name.get());
    to->SetAttribute("merit", from.merit.get());
    for (const char* key : kOffsets) to->SetAttribute(key, 0);
}

bool RkUserSoldier::init() {
    RkUserSoldierBase::init();
    att_angle.bind(getXmlRoot(), "att_angle");
    ammos.bind(getXmlRoot(), "ammos");
    // Needs `title` bound, so it has to come after the base init.
    takeFromTemplate(RkSoldierData::getRkSoldierData()->getSoldier(title.getString()),
                     {"peoples", "ammos", "oil"});
    return true;
}

void RkUserSoldier::unloadWeapon() {
    const int men = curr_peoples.get();
    if (men <= 0 || weapon_name.getString().empty()) return;
    // Seven men give ceil(3.5) = 4 weapons back. A heavy weapon counts as one for the whole squad,
    // and ceil(0.5) = 1 returns it in full.
    const int carried = isHeavyWeaponSoldier() ? 1 : men;
    RkUserWeapon::createRkUserWeapon(weapon_name.getString(),
                                     static_cast<int>(std::ceil(carried * 0.5)));
}

// People are paid only once the element exists, so a call that returns null costs the player
// nothing. The squad is added to the list after init(), so whoever reacts to the addition meets a
// bound unit.
RkUserSoldier* RkUserSoldier::createRkUserSoldier(RkSoldierBase* soldierTemplate, bool takePeople) {
    if (!soldierTemplate) return nullptr;
    RkUserData* user = RkUserData::getRkUserData();
    tinyxml2::XMLElement* e = newUnitElement(user->soldier.getXmlElement(), "squad");
    if (!e) return nullptr;
    const int men = soldierTemplate->peoples.get();
    writeTemplateValues(*soldierTemplate, e);
    e->SetAttribute("peoples_max", men);
    e->SetAttribute("curr_peoples", men);
    e->SetAttribute("type", soldierTemplate->type.get());
    e->SetAttribute("other_weapon_name", soldierTemplate->other_weapon_name.getCString());
    e->SetAttribute("att_angle", 0);
    // Only a starting value: when init() finds the template, takeFromTemplate() writes the
    // template's `ammos` over it.
    e->SetAttribute("ammos", 0);
    copySkills(*soldierTemplate, e);
    if (takePeople) user->curr_peoples.set(RkUtility::subClamped(user->curr_peoples.get(), men));
    auto* squad = new RkUserSoldier();
    squad->parseByXML(e);
    squad->init();
    user->soldier.add(squad);
    return squad;
}

// The copy carries the learned skills and offsets of the owned squad, not the template's defaults.
// `tempId` is a plain member and not an attribute, so the caller has to set it to tie the copy to
// its owner.
RkUserSoldier* RkUserSoldier::createRkUserSoldier(const RkUserSoldier& squad,
                                                  tinyxml2::XMLElement* parent) {
    if (!parent) return nullptr;
    tinyxml2::XMLElement* e = parent->GetDocument()->NewElement("item");
    parent->InsertEndChild(e);
    // Without its title the copy names no template and the battle could
    // make no members from it.
    copyAttributes(squad.getXmlRoot(), e, {"type", "title"});
    copyUnitValues(squad, e);
    copyAttributes(squad.getXmlRoot(), e, {"other_weapon_name", "att_angle", "ammos"});
    copySkills(squad, e);
    auto* copy = new RkUserSoldier();
    copy->parseByXML(e);
    copy->init();
    return copy;
}

bool RkUserSuper::init() {
    RkUserSoldierBase::init();
    tinyxml2::XMLElement* e = getXmlRoot();
    weapon_pref.bind(e, "weapon_pref");
    weapon_pref_add.bind(e, "weapon_pref_add");
    curr_hp.bind(e, "curr_hp");
    head_img.bind(e, "head_img");
    updateLv.bind(e, "updateLv");
    takeFromTemplate(RkSuperData::getRkSuperData()->getSuper(title.getString()),
                     {"peoples", "oil"});
    engine::log("RkUserSuper skill count:%d", static_cast<int>(skills.size()));
    return true;
}

// Together with unloadWeapon() this keeps curr_hp in step with the weapon's share of the maximum.
// At curr_hp 80, taking off a weapon of 20 hp leaves 60, and putting on one of 30 gives 90. A
// weapon missing from the table changes no hp.
void RkUserSuper::loadWeapon(const std::string& weaponName) {
    RkUserSoldierBase::loadWeapon(weaponName);
    if (const RkWeaponTemplate* w = RkArmamentData::getRkArmamentData()->getWeapon(weaponName)) {
        curr_hp.set(curr_hp.get() + w->hp.get());
    }
}

// Reads weapon_name to know what to give back, so it must run while the old weapon is still named.
// With curr_hp 15 and a weapon of 20 hp the result is 0, not -5. The name is not cleared here.
void RkUserSuper::unloadWeapon() {
    const std::string weaponName = weapon_name.getString();
    if (weaponName.empty()) return;
    if (const RkWeaponTemplate* w = RkArmamentData::getRkArmamentData()->getWeapon(weaponName)) {
        curr_hp.set(std::max(0, curr_hp.get() - w->hp.get()));
    }
    RkUserWeapon::createRkUserWeapon(weaponName, 1);
}

RkUserSuper* RkUserSuper::createRkUserSuper(RkSoldierBase* superTemplate,
                                            const std::string& superName, const std::string& head) {
    if (!superTemplate) return nullptr;
    RkUserData* user = RkUserData::getRkUserData();
    tinyxml2::XMLElement* e = newUnitElement(user->super.getXmlElement(), "hero");
    if (!e) return nullptr;
    writeTemplateValues(*superTemplate, e);
    // A hero is always one man on its own element, while the player pays the template's `peoples`,
    // which may be another number.
    e->SetAttribute("peoples_max", 1);
    e->SetAttribute("curr_peoples", 1);
    e->SetAttribute("name", superName.c_str());
    e->SetAttribute("weapon_pref", "");
    e->SetAttribute("weapon_pref_add", 0);
    e->SetAttribute("head_img", head.c_str());
    copySkills(*superTemplate, e);
    user->curr_peoples.set(
        RkUtility::subClamped(user->curr_peoples.get(), superTemplate->peoples.get()));
    auto* hero = new RkUserSuper();
    hero->parseByXML(e);
    hero->init();
    // Binding reads the weapon, which rewrites the type for rifles; a new
    // hero is of type 1 whatever it carries.
    hero->type.set(1);
    // Has to follow init(), because the maximum is worked out from the bound figures.
    hero->curr_hp.set(hero->getMaxHp());
    user->super.add(hero);
    return hero;
}

RkUserSuper* RkUserSuper::createRkUserSuper(RkSoldierBase* superTemplate) {
    return createRkUserSuper(superTemplate, randomQniqueNameForUserSuper(), "");
}

std::string RkUserSuper::randomQniqueNameForUserSuper() {
    RkUserData* user = RkUserData::getRkUserData();
    std::string drawn;
    // The loop ends at the first free name, so with no heroes owned the first draw is used. After
    // 100 collisions the name returned is a duplicate, and callers cannot rely on it as a key.
    for (int attempt = 0; attempt < 100; ++attempt) {
        drawn = RkUtility::getRandomName();
        bool taken = false;
        for (RkUserSuper* hero : user->super.getRows())
            taken = taken || hero->name.getString() == drawn;
        if (!taken) break;
    }
    return drawn;
}

RkUserSuper* RkUserSuper::createRkUserSuper(const RkUserSuper& hero, tinyxml2::XMLElement* parent) {
    if (!parent) return nullptr;
    tinyxml2::XMLElement* e = parent->GetDocument()->NewElement("item");
    parent->InsertEndChild(e);
    e->SetAttribute("type", 1);
    copyAttributes(hero.getXmlRoot(), e, {"title"});
    copyUnitValues(hero, e);
    // curr_hp is carried over and not reset to the maximum, so a wounded hero enters the line-up
    // wounded.
    copyAttributes(hero.getXmlRoot(), e, {"weapon_pref", "weapon_pref_add", "curr_hp", "head_img"});
    copySkills(hero, e);
    auto* copy = new RkUserSuper();
    copy->parseByXML(e);
    copy->init();
    return copy;
}

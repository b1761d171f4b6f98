/*
 * Loads the merit tables from one XML file and answers level, title and suppression lookups by
 * walking their rows in list order. init() must have filled the lists and the super-level weights
 * first. Nothing here sorts the rows, so the lookups rely on thresholds that rise from row to row.
 */
#include "Classes/data/RkMeritData.h"

bool RkMeritTemplate::init() {
    name.bind(getXmlRoot(), "name");
    merit_num.bind(getXmlRoot(), "merit_num");
    desc.bind(getXmlRoot(), "desc");
    return true;
}

bool RkLevelUpTemplate::init() {
    level.bind(getXmlRoot(), "level");
    hit.bind(getXmlRoot(), "hit");
    return true;
}

bool RkMeritUserLevel::init() {
    level.bind(getXmlRoot(), "level");
    name.bind(getXmlRoot(), "name");
    value.bind(getXmlRoot(), "value");
    return true;
}

bool RkMeritSuppress::init() {
    tinyxml2::XMLElement* e = getXmlRoot();
    level.bind(e, "level");
    suppress.bind(e, "suppress");
    speed.bind(e, "speed");
    att_speed.bind(e, "att_speed");
    hit_range.bind(e, "hit_range");
    return true;
}

RkMeritData::RkMeritData() {
    setFilePath(RkString("xml/merit.xml"));
}

bool RkMeritData::init() {
    tinyxml2::XMLElement* superLevelUp = findChildByTag("superLevelUp");
    tinyxml2::XMLElement* suppress = findChildByTag("suppress");
    // The "superLevelUp" and "suppress" elements serve twice: their attributes give the shared
    // settings here, and their children become rows below.
    superHit.bind(superLevelUp, "hit");
    superKill.bind(superLevelUp, "kill");
    suppressTime.bind(suppress, "time");
    suppressRange.bind(suppress, "range");
    _merits.loadChilds(findChildByTag("merit"));
    _levelUps.loadChilds(findChildByTag("levelUp"));
    _superLevelUps.loadChilds(superLevelUp);
    _userLevels.loadChilds(findChildByTag("user_level"));
    _suppresses.loadChilds(suppress);
    return true;
}

namespace {

// The first row whose "hit" reaches score, else the last row's level.
int levelReaching(const RkVectorDataTemplate<RkLevelUpTemplate>& rows, long long score) {
    if (rows.empty()) return 1;
    for (RkLevelUpTemplate* row : rows.getRows()) {
        // The bound is inclusive: with level 1 at hit 10 and level 2 at hit 30, a score of 10
        // gives 1, 11 gives 2, and 31 stays at 2.
        if (row->hit.get() >= score) return row->level.get();
    }
    return rows.getRows().back()->level.get();
}

}  // namespace

int RkMeritData::getLevelByHit(int hits) const {
    return levelReaching(_levelUps, hits);
}

int RkMeritData::getHitCountByLevel(int level) const {
    if (level < 2) return 0;
    // A row's "hit" is the last count inside its own level, so the start of level 3 is read from
    // the row for level 2. A missing row gives 0.
    RkLevelUpTemplate* row = _levelUps.getByAttNameAndValue("level", level - 1);
    return row ? row->hit.get() : 0;
}

int RkMeritData::getSuperLevel(int hits, int kills) const {
    // Widened before multiplying so that large counts do not overflow int. With superHit 2 and
    // superKill 5, 10 hits and 3 kills score 35.
    long long score = static_cast<long long>(hits) * superHit.get() +
                      static_cast<long long>(kills) * superKill.get();
    return levelReaching(_superLevelUps, score);
}

std::string RkMeritData::getUserLevelName(int exp) const {
    std::string name;
    for (RkMeritUserLevel* row : _userLevels.getRows()) {
        // Later matches overwrite earlier ones, so the last row reached wins; the name stays empty
        // when exp reaches none.
        if (row->value.get() <= exp) name = row->name.getString();
    }
    return name;
}

bool RkMeritData::getSuppress(float x, RkMeritSuppress*& out) const {
    if (_suppresses.empty()) return false;
    for (RkMeritSuppress* row : _suppresses.getRows()) {
        if (row->suppress.get() <= x) out = row;
    }
    // With thresholds 10, 20 and 30, x = 25 leaves out at the second row and gives false; x = 30
    // gives the third row and true.
    return x >= _suppresses.getRows().back()->suppress.get();
}

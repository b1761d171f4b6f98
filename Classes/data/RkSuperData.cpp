/*
 * Loads the hero table and creates random recruits from it. The init step binds the limits and
 * fills the lists that the later queries read. A random recruit takes three steps: heroes are
 * filtered by the class worked out from their name, one is picked by index, and the player access
 * object creates the owned hero from that template.
 */
#include "Classes/data/RkSuperData.h"

#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/Utility/RkXmlValueCodec.h"
#include "Classes/data/RkDataLookup.h"
#include "Classes/data/RkPlayerAccess.h"

bool RkSuperTemplate::init() {
    RkSoldierBase::init();
    loadByData();
    weapon_pref.bind(getXmlRoot(), "weapon_pref");
    weapon_pref_add.bind(getXmlRoot(), "weapon_pref_add");
    return true;
}

int RkSuperTemplate::getSuperType() const {
    std::vector<std::string> pieces = RkString::getStrings(name.getString(), "_");
    // A split without pieces counts as 0 and so lands in class 0. A name ending in "_5000" passes
    // the first test and returns 1, while "_10000" returns 2.
    int n = pieces.empty() ? 0 : RkXmlValue::parseInt(pieces.back().c_str());
    if (n < 5000) return 0;
    if (n <= 9999) return 1;
    return 2;
}

RkSuperData::RkSuperData() {
    setFilePath(RkString("xml/super.xml"));
}

bool RkSuperData::init() {
    tinyxml2::XMLElement* take = findChildByTag("take_consume");
    tinyxml2::XMLElement* advanced = findChildByTag("take_consume_advanced");
    tinyxml2::XMLElement* easter = findChildByTag("easter_consume");
    take_max_level.bind(take, "max_level");
    take_max_free_count.bind(take, "max_free_count");
    advanced_max_level.bind(advanced, "max_level");
    advanced_max_free_count.bind(advanced, "max_free_count");
    advanced_hit_probability.bind(advanced, "hit_probability");
    advanced_max_failure_times.bind(advanced, "max_failure_times");
    easter_max_level.bind(easter, "max_level");
    _supers.loadChilds(findChildByTag("supers"));
    // These elements carry both the limits bound above and the ladder rows as children, so each
    // one is used twice.
    _takeConsume.loadChilds(take);
    _takeConsumeAdvanced.loadChilds(advanced);
    _easterConsume.loadChilds(easter);
    _attLevel.loadChilds(findChildByTag("att_level"));
    return true;
}

RkSuperTemplate* RkSuperData::getSuper(const std::string& name) const {
    return RkDataLookup::byNamePrefix(_supers, name);
}

int RkSuperData::getAttLevel(int att) const {
    return RkAttLevelTemplate::levelReaching(_attLevel, static_cast<float>(att));
}

void RkSuperData::getSoldiersByType(std::vector<RkSuperTemplate*>& out, int superType) const {
    for (RkSuperTemplate* hero : _supers.getRows()) {
        // Matches are appended; whatever the caller already had in out stays there.
        if (hero->getSuperType() == superType) out.push_back(hero);
    }
}

void RkSuperData::randomGetOneSoldier(const std::vector<RkSuperTemplate*>& list) const {
    RkPlayerAccess* player = RkPlayerAccess::get();
    if (list.empty() || !player) return;
    // The empty check has to come first, because the upper bound would otherwise be -1. With three
    // heroes the bounds are 0 and 2.
    int pick = RkUtility::random(0, static_cast<int>(list.size()) - 1);
    player->createSuper(list[static_cast<size_t>(pick)]);
}

void RkSuperData::randomGetOneNormalSoldier() const {
    std::vector<RkSuperTemplate*> list;
    getNormalSoldiers(list);
    randomGetOneSoldier(list);
}

void RkSuperData::randomGetOneAdvancedSoldier() const {
    std::vector<RkSuperTemplate*> list;
    getAdvancedSoldiers(list);
    randomGetOneSoldier(list);
}

/*
 * Reads building upgrade levels and handles their cost. Each building row loads its levels, and
 * each level can test its price against the player's resources and then deduct it. Testing and
 * paying are separate steps: call canConsume before consume.
 */
#include "Classes/data/RkBuildingData.h"

#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkXmlValueCodec.h"
#include "Classes/data/RkPlayerAccess.h"

bool RkBuildingLevel::init() {
    tinyxml2::XMLElement* e = getXmlRoot();
    level.bind(e, "level");
    lock_id.bind(e, "lock_id");
    upgrade_peoples.bind(e, "upgrade_peoples");
    upgrade_ammos.bind(e, "upgrade_ammos");
    upgrade_oil.bind(e, "upgrade_oil");
    upgrade_time.bind(e, "upgrade_time");
    upspeed_money.bind(e, "upspeed_money");
    unlock_ids.bind(e, "unlock_ids");
    award_ammos.bind(e, "award_ammos");
    award_oil.bind(e, "award_oil");
    upgrade_desc.bind(e, "upgrade_desc");
    // Emptied first so that a repeated init does not add the ids twice.
    _unlockIds.clear();
    for (const std::string& piece : RkString::getStringsKeepingShort(unlock_ids.getString(), ",")) {
        // Empty pieces are skipped: pieces 3, empty, 7 give the ids 3 and 7.
        if (!piece.empty()) _unlockIds.push_back(RkXmlValue::parseInt(piece.c_str()));
    }
    return true;
}

bool RkBuildingLevel::canConsume(std::vector<int>& missing) const {
    RkPlayerAccess* player = RkPlayerAccess::get();
    auto check = [&](int code, int need) {
        // Without a player every resource counts as missing, even at a need of 0.
        bool met = player && player->getResource(code) >= need;
        if (!met) missing.push_back(code);
        return met;
    };
    // Three separate calls, not one && chain, so that missing lists every shortfall instead of
    // stopping at the first.
    bool people = check(13, upgrade_peoples.get());
    bool ammos = check(2, upgrade_ammos.get());
    bool oil = check(1, upgrade_oil.get());
    return people && ammos && oil;
}

bool RkBuildingLevel::canConsume() const {
    std::vector<int> missing;
    return canConsume(missing);
}

// Does not check the balance itself. The codes must match those in canConsume, or the resource
// tested would not be the one paid.
void RkBuildingLevel::consume() const {
    RkPlayerAccess* player = RkPlayerAccess::get();
    if (!player) return;
    player->addResource(13, -upgrade_peoples.get());
    player->addResource(2, -upgrade_ammos.get());
    player->addResource(1, -upgrade_oil.get());
}

bool RkBuildingTemplate::init() {
    tinyxml2::XMLElement* e = getXmlRoot();
    name.bind(e, "name");
    max_level.bind(e, "max_level");
    lock_id.bind(e, "lock_id");
    img.bind(e, "img");
    levels.loadChilds(e);
    return true;
}

RkBuildingData::RkBuildingData() {
    setFilePath(RkString("xml/buildingUpgrade.xml"));
}

bool RkBuildingData::init() {
    _builds.loadChilds(findChildByTag("build"));
    return true;
}

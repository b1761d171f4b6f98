#pragma once

#include <rapidjson/document.h>

class RkPVPBattleItem;
class RkPVPData;

// Copies another player's defensive layout, the value of a layout reply
// ("lstCombat" with the units of "soldiersARR" and "supersARR"), into the
// player's PVP record before a fight on its map.
//
// The layout comes from another client, so nothing in it is taken on
// trust: units are found by exact template name, a point must be two
// numbers inside the map, a fort faces 1 to 4, a unit is placed once, and
// no more mines, forts and flags are kept than the map allows. A squad
// has at least one man and at most its template's "peoples"; levels lie
// between 1 and the top of their level table. An entry that does not fit
// is skipped with a log line; a wrong weapon leaves the template's.
class RkPVPLayoutCopy {
public:
    // Record kinds of the other objects (lstCombat types 2, 3 and 4).
    static constexpr int kMineKind = 5;
    static constexpr int kFortKind = 4;
    static constexpr int kFlagKind = 6;

    struct Result {
        int squads = 0;
        int heroes = 0;
        int others = 0;
        int skipped = 0;
    };

    // Empties pvp, then copies what fits of value.
    static Result copy(const rapidjson::Value& value, const RkPVPBattleItem& map, RkPVPData& pvp);
};

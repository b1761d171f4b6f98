// Another player's defensive layout as the layout reply brings it before
// a PVP fight: read as the reply's value is read, then copied into the
// player's PVP record on the first sample map. Whatever it holds, the copy
// must stay inside the map's bounds and allowances.
#include <cstdlib>
#include <string>

#include <rapidjson/document.h>

#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkPVPData.h"
#include "Classes/data/RkPvpBattleData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/online/RkPVPLayoutCopy.h"
#include "engine/Log.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/RkTemplatePlayer.h"

namespace {

RkPVPData* pvp = nullptr;
RkPVPBattleItem* map = nullptr;

void fail(const char* what) {
    engine::log("fuzz: the layout copy %s", what);
    std::abort();
}

bool inside(const std::string& point) {
    engine::Vec2 at = RkUtility::getPos(point, ",");
    return at.x >= 0 && at.y >= 0 && at.x <= map->map_width.get() && at.y <= map->map_height.get();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::freshWritable();
    // The starting player of the stand-in server has logged in.
    if (!rktest::loginTemplatePlayer("attacker01")) fail("found no player");
    pvp = RkUserData::getRkUserData()->pvp.getObject();
    map = RkPvpBattleData::getRkPvpBattleData()->getBattleItem("PVP_MAP_01");
    if (!pvp || !map) fail("found no PVP record or map");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rapidjson::Document value;
    if (!RkJsonData::convertJson(value, fuzz::text(data, size))) value.SetObject();
    RkPVPLayoutCopy::copy(value, *map, *pvp);
    int kinds[7] = {0, 0, 0, 0, 0, 0, 0};
    for (RkPVPOtherTemplate* other : pvp->other.getRows()) {
        const int kind = other->type.get();
        if (kind != RkPVPLayoutCopy::kMineKind && kind != RkPVPLayoutCopy::kFortKind &&
            kind != RkPVPLayoutCopy::kFlagKind) {
            fail("made an object of an unknown kind");
        }
        ++kinds[kind];
        if (!inside(other->point.getString())) fail("placed an object outside the map");
        if (kind == RkPVPLayoutCopy::kFortKind &&
            (other->direction.get() < 1 || other->direction.get() > 4)) {
            fail("turned a fort to an unknown facing");
        }
    }
    if (kinds[RkPVPLayoutCopy::kMineKind] > map->mine_count.get() ||
        kinds[RkPVPLayoutCopy::kFortKind] > map->fort_count.get() ||
        kinds[RkPVPLayoutCopy::kFlagKind] > map->flag_count.get()) {
        fail("kept more than the map allows");
    }
    for (RkPVPSoldier* squad : pvp->soldier.getRows()) {
        if (!inside(squad->point.getString())) fail("placed a squad outside the map");
        if (squad->curr_peoples.get() < 1 || squad->curr_peoples.get() > squad->peoples_max.get())
            fail("gave a squad more men than its kind has");
    }
    for (RkPVPSuper* hero : pvp->super.getRows()) {
        if (!inside(hero->point.getString())) fail("placed a hero outside the map");
    }
    engine::LogCapture::clear();
    return 0;
}

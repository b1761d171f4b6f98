/*
 * Turns the XML of one battle level into typed rows. RkBattleItem::init binds the level's own
 * attributes, then hands each section element to a list of row objects, whose init methods bind
 * their attributes in turn. Some rows take more than their XML: opponents look up their unit in
 * the hero or soldier table, and forts and fighters read strengths from the player's server
 * settings, so those sources should be ready before a level is loaded. Picture and map names pass
 * a bare-file-name check before the getters give them out.
 */
#include "Classes/data/RkBattleItem.h"

#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/Utility/RkXmlValueCodec.h"
#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkDataLookup.h"
#include "Classes/data/RkNumberTemplate.h"
#include "Classes/data/RkPlayerAccess.h"
#include "Classes/data/RkSoldierData.h"
#include "Classes/data/RkSuperData.h"
#include "engine/Log.h"

namespace {

// Gives empty text when there is no player, so a level can still be loaded without one.
std::string serverSetting(const char* name) {
    RkPlayerAccess* player = RkPlayerAccess::get();
    return player ? player->getConfigText(name) : std::string();
}

int serverNumber(const char* name) {
    return RkXmlValue::parseInt(serverSetting(name).c_str());
}

tinyxml2::XMLElement* child(tinyxml2::XMLElement* e, const char* tag) {
    return RkDataBase::FindXmlChildByTag(e, tag);
}

}  // namespace

RkBattleOpponent::RkBattleOpponent() {
    // Connected in the constructor so that the event is already in place when init sets moveFlag.
    moveFlag.source = &_moveEvent;
}

bool RkBattleOpponent::init() {
    tinyxml2::XMLElement* e = getXmlRoot();
    title.bind(e, "title");
    name.bind(e, "name");
    batch_number.bind(e, "batch_number");
    victory_index.bind(e, "victory_index");
    battle_time.bind(e, "battle_time");
    is_key.bind(e, "is_key");
    flee.bind(e, "flee");
    level.bind(e, "level");
    count.bind(e, "count");
    skill_name.bind(e, "skill_name");
    weapon_name.bind(e, "weapon_name");
    skill_level.bind(e, "skill_level");
    battle_time_min.bind(e, "battle_time_min");
    battle_time_max.bind(e, "battle_time_max");
    // Only the value 1 turns the flag on; every other number leaves it false.
    moveFlag.set(RkDataBase::getNodeAttOfInt(e, "move_type") == 1);
    is_move_delay.bind(e, "is_move_delay");
    is_repeat_load.bind(e, "is_repeat_load");
    is_show.bind(e, "is_show");
    _points = parsePoints(RkDataBase::getNodeAttOfString(e, "point"));

    const std::string unit = title.getString();
    // Cleared first, so a title with none of the prefixes below ends with null even if init runs
    // again on this object.
    _template = nullptr;
    if (RkUtility::stringStartWith(unit, "SUPER")) {
        RkSuperTemplate* hero = RkSuperData::getRkSuperData()->getSuper(unit);
        // This writes to the object the hero table returned, so whoever else holds that pointer
        // sees type 1 too. An unknown hero skips the write and leaves _template null.
        if (hero) hero->type.set(1);
        _template = hero;
    } else if (RkUtility::stringStartWith(unit, "SOLDIER") ||
               RkUtility::stringStartWith(unit, "TANK")) {
        _template = RkSoldierData::getRkSoldierData()->getSoldier(unit);
    }
    return true;
}

std::vector<engine::Vec2> RkBattleOpponent::parsePoints(const std::string& text) {
    std::vector<engine::Vec2> points;
    std::vector<std::string> pieces = RkString::getStrings(text, ",");
    // Steps pair by pair. Five pieces 10, 20, 30, 40, 50 give (10,20) and (30,40); at i = 4 the
    // test 5 < 5 fails and 50 is dropped. Adding to i instead of subtracting from size() keeps an
    // empty list from wrapping around.
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
        // Ends the whole path instead of skipping one pair: pieces 1, 2, empty, 4, 5, 6 give (1,2)
        // alone.
        if (pieces[i].empty() || pieces[i + 1].empty()) break;
        points.emplace_back(static_cast<float>(RkXmlValue::parseInt(pieces[i].c_str())),
                            static_cast<float>(RkXmlValue::parseInt(pieces[i + 1].c_str())));
    }
    return points;
}

bool RkBattleFort::init() {
    tinyxml2::XMLElement* e = getXmlRoot();
    name.bind(e, "name");
    x.bind(e, "x");
    y.bind(e, "y");
    direction.bind(e, "direction");
    camp.bind(e, "camp");
    type.bind(e, "type");
    // These are plain numbers read once here, so a setting that changes later does not reach a
    // fort already loaded.
    attAngle = serverNumber("fort_att_angle");
    att = serverNumber("fort_att");
    hp = serverNumber("fort_hp");
    return true;
}

bool RkBattleFighter::init() {
    tinyxml2::XMLElement* e = getXmlRoot();
    start_x.bind(e, "start_x");
    start_y.bind(e, "start_y");
    end_x.bind(e, "end_x");
    end_y.bind(e, "end_y");
    start_edge.bind(e, "start_edge");
    end_edge.bind(e, "end_edge");
    direction.bind(e, "direction");
    speed.bind(e, "speed");
    camp.bind(e, "camp");
    type.bind(e, "type");
    duration.bind(e, "duration");
    att = serverNumber("fighter_att");
    attAngle = serverNumber("fighter_att_angle");
    std::string pattern = serverSetting("fighter_img");
    bool ok = false;
    // Needs direction bound above, since its value goes into the pattern. A refused pattern is
    // logged, but init still returns true.
    img = RkNumberTemplate::fill(pattern, {direction.get()}, &ok);
    if (!ok) engine::log("fighter_img refused: %s", pattern.c_str());
    return true;
}

engine::Vec2 RkBattleFighter::getStartPoint() const {
    return engine::Vec2(static_cast<float>(start_x.get()), static_cast<float>(start_y.get()));
}

engine::Vec2 RkBattleFighter::getEndPoint() const {
    return engine::Vec2(static_cast<float>(end_x.get()), static_cast<float>(end_y.get()));
}

bool RkBattleOtherObject::init() {
    tinyxml2::XMLElement* e = getXmlRoot();
    name.bind(e, "name");
    img.bind(e, "img");
    hp.bind(e, "hp");
    can_att.bind(e, "can_att");
    can_occupy.bind(e, "can_occupy");
    x.bind(e, "x");
    y.bind(e, "y");
    type.bind(e, "type");
    occupy_type.bind(e, "occupy_type");
    normal_type.bind(e, "normal_type");
    camp.bind(e, "camp");
    time.bind(e, "time");
    is_hide.bind(e, "is_hide");
    is_detect_mode.bind(e, "is_detect_mode");
    return true;
}

bool RkBattleMapItem::init() {
    x.bind(getXmlRoot(), "x");
    y.bind(getXmlRoot(), "y");
    map.bind(getXmlRoot(), "map");
    return true;
}

// The check runs on every call, so a refused name is logged each time it is asked for.
std::string RkBattleMapItem::getMapName() const {
    std::string tile = map.getString();
    if (RkDataLookup::isBareFileName(tile)) return tile;
    engine::log("map tile name refused: %s", tile.c_str());
    return std::string();
}

bool RkBattleMapPoint::init() {
    x.bind(getXmlRoot(), "x");
    y.bind(getXmlRoot(), "y");
    return true;
}

engine::Vec2 RkBattleMapPoint::getPoint() const {
    return engine::Vec2(static_cast<float>(x.get()), static_cast<float>(y.get()));
}

bool RkBattleItem::init() {
    tinyxml2::XMLElement* e = getXmlRoot();
    name.bind(e, "name");
    lock_id.bind(e, "lock_id");
    title.bind(e, "title");
    min_peoples.bind(e, "min_peoples");
    max_peoples.bind(e, "max_peoples");
    ammos.bind(e, "ammos");
    oil.bind(e, "oil");
    battle_type.bind(e, "battle_type");
    battle_type_title.bind(e, "battle_type_title");
    battle_time.bind(e, "battle_time");
    desc.bind(e, "desc");
    img.bind(e, "img");
    min_count.bind(e, "min_count");
    is_played_cloaking.bind(e, "is_played_cloaking");
    is_play_music.bind(e, "is_play_music");
    // One "map" element serves twice: its attributes give size and offset, its child elements are
    // the tiles.
    tinyxml2::XMLElement* map = child(e, "map");
    map_width.bind(map, "width");
    map_height.bind(map, "height");
    off_x.bind(map, "off_x");
    off_y.bind(map, "off_y");
    min.bind(map, "min");
    maps.loadChilds(map);
    award.loadChilds(child(e, "award"));
    opponent.loadChilds(child(e, "opponent"));
    own_side.loadChilds(child(e, "own_side"));
    forts.loadChilds(child(e, "forts"));
    fighters.loadChilds(child(e, "fighters"));
    other_objects.loadChilds(child(e, "other_objects"));
    rally_point.loadChilds(child(e, "rally_point"));
    // Bound to the battle element itself, because the condition object looks for "battle_result",
    // "victory" and "end" among that element's children.
    resultCondition.bind(e);
    // This only reports a bad name and leaves img as it was; getMapName does the withholding. An
    // empty img is not reported.
    if (!img.getString().empty() && !RkDataLookup::isBareFileName(img.getString())) {
        engine::log("battle %s: map name refused: %s", name.getCString(), img.getCString());
    }
    return true;
}

// Stays silent on refusal because init has already logged it. Use this rather than img when
// building a path.
std::string RkBattleItem::getMapName() const {
    std::string map = img.getString();
    return RkDataLookup::isBareFileName(map) ? map : std::string();
}

// Keeps the best row so far while walking the list. With rows at distances 5, 5 and 1, best starts
// as the first, stays there at the equal 5 because the comparison is strict, and becomes the third
// at 1.
engine::Vec2 RkBattleItem::getMinDistanceRallyPoint(const engine::Vec2& point) const {
    const auto& points = rally_point.getRows();
    if (points.empty()) return point;
    engine::Vec2 best = points.front()->getPoint();
    float bestDistance = best.distance(point);
    for (RkBattleMapPoint* candidate : points) {
        float distance = candidate->getPoint().distance(point);
        if (distance < bestDistance) {
            best = candidate->getPoint();
            bestDistance = distance;
        }
    }
    return best;
}

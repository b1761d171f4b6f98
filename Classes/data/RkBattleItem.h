#pragma once

#include <string>
#include <vector>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkAwardItem.h"
#include "Classes/data/RkBattleResultCondition.h"
#include "Classes/data/RkDataObjectBase.h"
#include "engine/Geometry.h"

class RkSoldierBase;

// An enemy wave row, or one of the player's pre-placed escorts.
class RkBattleOpponent : public RkDataObjectBase {
public:
    RkBattleOpponent();
    bool init() override;

    // The unit template named by "title": a hero for "SUPER…" (its "type"
    // becomes 1), a soldier.xml row for "SOLDIER…" and "TANK…"; null else.
    RkSoldierBase* getTemplate() const { return _template; }
    const std::vector<engine::Vec2>& getPoints() const { return _points; }

    RkDataPropertyTemplate<RkStringStruct> title;
    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<int> batch_number;
    RkDataPropertyTemplate<int> victory_index;
    RkDataPropertyTemplate<int> battle_time;
    RkDataPropertyTemplate<int> is_key;
    RkDataPropertyTemplate<int> flee;
    RkDataPropertyTemplate<int> level;
    RkDataPropertyTemplate<int> count;
    RkDataPropertyTemplate<RkStringStruct> skill_name;
    RkDataPropertyTemplate<RkStringStruct> weapon_name;
    RkDataPropertyTemplate<int> skill_level;
    RkDataPropertyTemplate<int> battle_time_min;
    RkDataPropertyTemplate<int> battle_time_max;
    // "move_type" is 1.
    RkDataPropertyDefaultTemplate<bool> moveFlag;
    RkDataPropertyTemplate<int> is_move_delay;
    RkDataPropertyTemplate<int> is_repeat_load;
    RkDataPropertyTemplate<int> is_show;
    // The battle's own bookkeeping: the second of the next spawn and how
    // often the row has spawned.
    RkDataPropertyDefaultTemplate<int> nextLoadSeconds;
    RkDataPropertyDefaultTemplate<int> loadCount;

    RkEventHandlerBase& getMoveEvent() { return _moveEvent; }

    // Pairs of "x,y,x,y…" in order, up to the first pair with an empty
    // piece; a lone last piece is dropped.
    static std::vector<engine::Vec2> parsePoints(const std::string& text);

private:
    RkEventHandlerBase _moveEvent;
    RkSoldierBase* _template = nullptr;
    std::vector<engine::Vec2> _points;
};

// A fort of the level; its strength comes from the server settings.
class RkBattleFort : public RkDataObjectBase {
public:
    bool init() override;

    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<int> x;
    RkDataPropertyTemplate<int> y;
    RkDataPropertyTemplate<int> direction;
    RkDataPropertyTemplate<int> camp;
    RkDataPropertyTemplate<int> type;
    int attAngle = 0;
    int att = 0;
    int hp = 0;
};

// An enemy bomber pass.
class RkBattleFighter : public RkDataObjectBase {
public:
    bool init() override;

    engine::Vec2 getStartPoint() const;
    engine::Vec2 getEndPoint() const;

    RkDataPropertyTemplate<int> start_x;
    RkDataPropertyTemplate<int> start_y;
    RkDataPropertyTemplate<int> end_x;
    RkDataPropertyTemplate<int> end_y;
    RkDataPropertyTemplate<int> start_edge;
    RkDataPropertyTemplate<int> end_edge;
    RkDataPropertyTemplate<int> direction;
    RkDataPropertyTemplate<int> speed;
    RkDataPropertyTemplate<int> camp;
    RkDataPropertyTemplate<int> type;
    RkDataPropertyTemplate<int> duration;
    int att = 0;
    int attAngle = 0;
    // "fighter_img" with the direction put in; "" when the setting is not
    // a one-number picture name.
    std::string img;
};

// A neutral map object or capture point.
class RkBattleOtherObject : public RkDataObjectBase {
public:
    bool init() override;

    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<RkStringStruct> img;
    RkDataPropertyTemplate<int> hp;
    RkDataPropertyTemplate<int> can_att;
    RkDataPropertyTemplate<int> can_occupy;
    RkDataPropertyTemplate<int> x;
    RkDataPropertyTemplate<int> y;
    RkDataPropertyTemplate<int> type;
    RkDataPropertyTemplate<int> occupy_type;
    RkDataPropertyTemplate<int> normal_type;
    RkDataPropertyTemplate<int> camp;
    RkDataPropertyTemplate<int> time;
    RkDataPropertyTemplate<int> is_hide;
    RkDataPropertyTemplate<int> is_detect_mode;
};

// One map tile: its position and its picture ("image/map/<map>.jpg").
class RkBattleMapItem : public RkDataObjectBase {
public:
    bool init() override;
    // The tile picture's name; "" (logged) when "map" is not a bare name.
    std::string getMapName() const;

    RkDataPropertyTemplate<int> x;
    RkDataPropertyTemplate<int> y;
    RkDataPropertyTemplate<RkStringStruct> map;
};

// A point of the map (a rally point).
class RkBattleMapPoint : public RkDataObjectBase {
public:
    bool init() override;
    engine::Vec2 getPoint() const;

    RkDataPropertyTemplate<int> x;
    RkDataPropertyTemplate<int> y;
};

// One battle level: a campaign battle, an instance, or (extended) a PVP map.
class RkBattleItem : public RkDataObjectBase {
public:
    bool init() override;

    // The map name for "mapXml/", "mapWidget/" and the tiles; "" when
    // "img" is not a bare file name (it is then refused with a log line).
    std::string getMapName() const;
    // The nearest rally point (the first on a tie); point itself when the
    // level has none.
    engine::Vec2 getMinDistanceRallyPoint(const engine::Vec2& point) const;
    RkBattleResultCondition* getResultCondition() { return resultCondition.getObject(); }

    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<int> lock_id;
    RkDataPropertyTemplate<RkStringStruct> title;
    RkDataPropertyTemplate<int> min_peoples;
    RkDataPropertyTemplate<int> max_peoples;
    RkDataPropertyTemplate<int> ammos;
    RkDataPropertyTemplate<int> oil;
    RkDataPropertyTemplate<int> battle_type;
    RkDataPropertyTemplate<RkStringStruct> battle_type_title;
    RkDataPropertyTemplate<int> battle_time;
    RkDataPropertyTemplate<RkStringStruct> desc;
    RkDataPropertyTemplate<RkStringStruct> img;
    RkDataPropertyTemplate<int> min_count;
    RkDataPropertyTemplate<int> is_played_cloaking;
    RkDataPropertyTemplate<int> is_play_music;
    // Attributes of the child "map" (0 or empty when it is absent).
    RkDataPropertyTemplate<int> map_width;
    RkDataPropertyTemplate<int> map_height;
    RkDataPropertyTemplate<int> off_x;
    RkDataPropertyTemplate<int> off_y;
    RkDataPropertyTemplate<RkStringStruct> min;
    // The name of the group the battle belongs to (set by the group).
    RkDataPropertyDefaultTemplate<RkStringStruct> groupName;

    RkAwardItem::List award;
    RkVectorDataTemplate<RkBattleOpponent> opponent;
    RkVectorDataTemplate<RkBattleOpponent> own_side;
    RkVectorDataTemplate<RkBattleFort> forts;
    RkVectorDataTemplate<RkBattleFighter> fighters;
    RkVectorDataTemplate<RkBattleOtherObject> other_objects;
    RkVectorDataTemplate<RkBattleMapPoint> rally_point;
    RkVectorDataTemplate<RkBattleMapItem> maps;
    RkDataPropertyTemplate<RkBattleResultCondition> resultCondition;
};

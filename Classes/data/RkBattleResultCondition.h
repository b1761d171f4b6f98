#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkDataObjectBase.h"
#include "engine/Geometry.h"

// One victory or end condition. "type" 1 is a simple condition decided by
// "conditionType"; 2 holds when every child condition holds (so always
// with no children); 3 when any does (so never with no children). Child
// conditions are the item's own child elements, in the same form.
class RkBattleResultConditionItem : public RkDataObjectBase {
public:
    RkBattleResultConditionItem();
    bool init() override;

    bool getUnlockState() const;
    // The simple condition against the current battle; false without one.
    bool getUnlockNoneState() const;
    // For the tallied kinds (1, 4, 6, 8): the current tally, and true.
    bool getCompletedValue(int& out) const;

    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<int> type;
    RkDataPropertyTemplate<int> conditionType;
    RkDataPropertyTemplate<int> value;
    RkDataPropertyTemplate<RkStringStruct> desc;
    RkDataPropertyTemplate<int> is_show_mark;
    RkDataPropertyTemplate<RkStringStruct> mark_target_point;
    // Parsed from "mark_target_point" ("x,y"); raised on getMarkEvent().
    RkDataPropertyDefaultTemplate<engine::Vec2> markPoint;
    RkVectorDataTemplate<RkBattleResultConditionItem> children;

    RkEventHandlerBase& getMarkEvent() { return _markEvent; }

private:
    RkEventHandlerBase _markEvent;
};

// One star rule: a score between 0 and 1 by "type" against "value" and the
// tally named by "content".
class RkBattleResultStarConditionItem : public RkDataObjectBase {
public:
    bool init() override;

    double getScore() const;

    RkDataPropertyTemplate<int> type;
    RkDataPropertyTemplate<int> value;
    RkDataPropertyTemplate<RkStringStruct> content;
};

// The victory, end and star rules of one battle, built from the battle's
// element. Each of canVictory and canEnd answers false when called again
// from inside itself (the story check and the spawns it runs can lead back
// to the battle's end check).
class RkBattleResultCondition : public RkDataObjectBase {
public:
    bool init() override;

    bool canVictory();
    bool canEnd();
    // 0 without victory; 1 to 3 from the star rules, 2 when there are none.
    int victoryStar();

    RkDataPropertyTemplate<int> star_start;
    RkDataPropertyTemplate<int> star_end;
    RkVectorDataTemplate<RkBattleResultConditionItem> victory;
    RkVectorDataTemplate<RkBattleResultConditionItem> end;
    RkVectorDataTemplate<RkBattleResultStarConditionItem> stars;

private:
    bool _victoryGuard = true;
    bool _endGuard = true;
};

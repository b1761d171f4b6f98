#pragma once

#include <functional>
#include <initializer_list>
#include <utility>

class RkUILayout;
class RkUserSoldierBase;
class RkWeaponTemplate;
class RkWidgetLevelBox;
class RkWidgetSkillItem;

// What the army camp and the hospital show alike of a selected unit.
namespace RkUnitDetail {

constexpr int kSkillSlotTag = 101;

// The three skill slots under "nodeSkillOne", "nodeSkillTwo" and
// "nodeSkillThr" (tag 101, named "widgetSkill_1" to "widgetSkill_3"), made
// when missing (each new one is handed to made first), emptied, then given
// the unit's first three skills in order (a skill without a row leaves
// its slot empty).
void fillSkillSlots(RkUILayout& owner, const RkUserSoldierBase* unit,
                    const std::function<void(RkWidgetSkillItem*)>& made);

// The unit's weapon row (by the exact name) in "bmFontWeaponName",
// "spWeapon" and the range and attack badges of "nodeAttRange" and
// "nodeAtt"; null, with nothing shown, when there is none.
RkWeaponTemplate* showWeapon(RkUILayout& owner, const RkUserSoldierBase& unit,
                             RkWidgetLevelBox& rangeBox, RkWidgetLevelBox& attBox);

// Three man bars in "lstPeople", full for each of men.
void showManBars(RkUILayout& owner, int men);

// Numbers in the texts of a screen ("%d"), by text name; a missing text is
// logged and skipped.
void showNumbers(RkUILayout& owner, std::initializer_list<std::pair<const char*, int>> numbers);

// The notice of a locked building: the "desc" of the module row of its
// building row's "lock_id"; nothing when there is no such row.
void showBuildingLock(int kind);

}  // namespace RkUnitDetail

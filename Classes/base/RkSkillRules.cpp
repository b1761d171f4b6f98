/*
 * Answers questions about skills, prices and units from the data tables and the player's data, and
 * lays out the grids that show them. The functions keep no state of their own: each looks its rows
 * up afresh and returns pointers to rows the data stores hold, with null for no match. The price
 * path runs from the instructor to a multiplier, which the cost display applies to the items of a
 * cost list.
 */
#include "Classes/base/RkSkillRules.h"

#include <algorithm>

#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkInstructorData.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserStateBase.h"
#include "Classes/framework/RkUILayout.h"
#include "Classes/framework/RkWebView.h"
#include "engine/Log.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace RkSkillRules {

RkInstructorTemplate* availableInstructor(const RkSkillTemplate* skill) {
    if (!skill) return nullptr;
    const std::string wanted = skill->instructor.getString();
    for (RkInstructorTemplate* row :
         RkInstructorData::getRkInstructorData()->getInstructors().getRows()) {
        if (row->name.getString() != wanted) continue;
        RkUserStateBase* state =
            RkUserData::getRkUserData()->getModuelStateById(row->lock_id.get());
        // The first row with the exact name decides: when its lock state is missing or not the
        // obtained one, the answer is null and no further row is tried.
        return state && state->state.get() == kObtainedState ? row : nullptr;
    }
    return nullptr;
}

float costMultiplier(const RkInstructorTemplate* instructor) {
    return instructor ? 0.5f : 1.0f;
}

RkSkillUpgradeLadder* ladderRow(int level) {
    const std::string text = std::to_string(level);
    for (RkSkillUpgradeLadder* row : RkSkillData::getRkSkillData()->getUpgrades().getRows()) {
        if (RkUtility::stringStartWith(row->level.getString(), text)) return row;
    }
    return nullptr;
}

bool isTopLevel(int learnedLevel) {
    const int maxLevel = RkSkillData::getRkSkillData()->max_level.get();
    // A maximum of 0 means no cap, so no level counts as the top one then.
    return maxLevel != 0 && learnedLevel >= maxLevel;
}

RkSkillUpgradeLadder* nextLevelRow(int learnedLevel) {
    const int maxLevel = RkSkillData::getRkSkillData()->max_level.get();
    // With a maximum of 5, level 3 asks for row 3 and level 7 is held at row 5; with a maximum of
    // 0, level 7 asks for row 7.
    return ladderRow(maxLevel == 0 ? learnedLevel : std::min(learnedLevel, maxLevel));
}

void showCosts(const RkUILayout& layout, const RkConsumeItem::List* items, float multiplier,
               const std::vector<std::pair<int, const char*>>& fields) {
    // Zeroing first clears the costs of an earlier skill, since the loop below writes only the
    // types found in the list.
    for (const auto& field : fields) {
        if (auto* text = layout.findWidget<engine::ui::Text>(field.second)) text->setString("0");
    }
    if (!items) return;
    for (const RkConsumeItem* item : items->getRows()) {
        for (const auto& field : fields) {
            if (field.first != item->type.get()) continue;
            if (auto* text = layout.findWidget<engine::ui::Text>(field.second))
                text->setString(std::to_string(item->getNum(multiplier)));
        }
    }
}

std::string unitKind(const RkUserSoldierBase* unit) {
    // The cast fails on a null unit too, so null also gives "super".
    return dynamic_cast<const RkUserSoldier*>(unit) ? "soldier" : "super";
}

namespace {
template <class T>
T* byWholeName(const RkVectorDataTemplate<T>& list, const std::string& name) {
    for (T* row : list.getRows()) {
        if (row->name.getString() == name) return row;
    }
    return nullptr;
}
}  // namespace

RkUserSoldierBase* findUnit(const std::string& kind, const std::string& name) {
    RkUserData* user = RkUserData::getRkUserData();
    if (kind == "soldier") return byWholeName(user->soldier, name);
    if (kind == "super") return byWholeName(user->super, name);
    return nullptr;
}

RkUserSkill* learnedSkill(const RkUserSoldierBase* unit, const std::string& skillName) {
    return unit ? byWholeName(unit->skills, skillName) : nullptr;
}

engine::Vec2 Grid::cellPosition(int i) const {
    const int row = i / columns;
    // Positions are lower left corners with y counted upwards, hence the subtraction from the
    // height. With 3 columns, height 500, cells 100 high and a gap of 10, cell 4 is in row 1,
    // column 1, at y 500 - (200 + 10) = 290.
    return engine::Vec2((i % columns) * cellWidth, height - ((row + 1) * cellHeight + row * gap));
}

Grid layOutGrid(engine::ui::ScrollView& view, int count, int minimum, int columns, float cellWidth,
                float cellHeight, float gap) {
    Grid grid;
    grid.columns = columns;
    grid.cellWidth = cellWidth;
    grid.cellHeight = cellHeight;
    grid.gap = gap;
    grid.cells = RkUtility::getScrollViewFullCount(count, minimum, columns);
    // Rounds up to whole rows: 7 cells in 3 columns need (7 + 2) / 3 = 3 rows.
    const int rows = (grid.cells + columns - 1) / columns;
    grid.height = std::max(rows * cellHeight + (rows - 1) * gap, view.contentSize().height);
    view.setInnerContainerSize(engine::Size(view.contentSize().width, grid.height));
    return grid;
}

bool openWebPage(const std::string& address) {
    // rfind from position 0 can match only at the start, so this is a prefix test; it is
    // case-sensitive.
    if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0) {
        engine::log("web page \"%s\" is not an http or https address; not opened", address.c_str());
        return false;
    }
    RkWebView::OpenUrl(address);
    return true;
}

}  // namespace RkSkillRules

#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Classes/data/RkConsumeItem.h"
#include "engine/Geometry.h"

class RkInstructorTemplate;
class RkSkillTemplate;
class RkSkillUpgradeLadder;
class RkUILayout;
class RkUserSkill;
class RkUserSoldierBase;
namespace engine {
namespace ui {
class ScrollView;
}
}  // namespace engine

// The rules the skill screens share: who teaches a skill, what an
// instructor takes off the price, which ladder row prices a level, and how
// units and their learned skills are found (by whole names, so a skill is
// never taken for another whose name begins with it).
namespace RkSkillRules {

// Module state of an item the player has obtained.
constexpr int kObtainedState = 2;

// The instructor row named exactly by the skill's `instructor`, when the
// player's state for its lock is 2; null otherwise.
RkInstructorTemplate* availableInstructor(const RkSkillTemplate* skill);
// 0.5 with an instructor, 1.0 without.
float costMultiplier(const RkInstructorTemplate* instructor);

// The "upgrade" row whose level text begins with the decimal text of level.
RkSkillUpgradeLadder* ladderRow(int level);
// A learned level at or past a non-zero "max_level".
bool isTopLevel(int learnedLevel);
// The row that prices the next level: the one of min(level, "max_level"),
// or of the level itself when "max_level" is 0.
RkSkillUpgradeLadder* nextLevelRow(int learnedLevel);

// Every field of fields shows "0", then each item whose type has a field
// shows floor(num x multiplier) there. Null items leave the "0"s.
void showCosts(const RkUILayout& layout, const RkConsumeItem::List* items, float multiplier,
               const std::vector<std::pair<int, const char*>>& fields);

// "soldier" for a squad, "super" for a hero.
std::string unitKind(const RkUserSoldierBase* unit);
// The owned unit of that kind whose name equals name; null otherwise.
RkUserSoldierBase* findUnit(const std::string& kind, const std::string& name);
// The unit's learned skill whose name equals skillName; null otherwise.
RkUserSkill* learnedSkill(const RkUserSoldierBase* unit, const std::string& skillName);

// The grids of the skill screens and the shop on a vertical scroll view: at
// least minimum cells in whole rows of columns, rows of cellHeight with gap
// between them, the inner container as wide as the view and as high as the
// rows (or the view, when that is higher), cell 0 at the top left.
struct Grid {
    int columns = 1;
    int cells = 0;
    float cellWidth = 0.f;
    float cellHeight = 0.f;
    float gap = 0.f;
    float height = 0.f;
    engine::Vec2 cellPosition(int i) const;
};
Grid layOutGrid(engine::ui::ScrollView& view, int count, int minimum, int columns, float cellWidth,
                float cellHeight, float gap);

// Opens a page address from the data tables in the in-game web view; only
// http and https addresses are opened, anything else is logged.
bool openWebPage(const std::string& address);

}  // namespace RkSkillRules

/*
 * Decides whether the current battle is won or over and how many stars it earns. Conditions form a
 * tree: getUnlockState combines child results, and simple conditions compare a goal with tallies
 * read from RkBattleWorldState. canVictory also updates the lines of the win-condition board and,
 * when a condition is newly met, runs the story check and brings in enemies, so it is more than a
 * query. victoryStar calls canVictory first and then averages the star rules.
 */
#include "Classes/data/RkBattleResultCondition.h"

#include <algorithm>

#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkBattleWorldState.h"
#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkScenarioCheck.h"
#include "Classes/data/RkWinConditionBoard.h"

RkBattleResultConditionItem::RkBattleResultConditionItem() {
    markPoint.source = &_markEvent;
}

bool RkBattleResultConditionItem::init() {
    tinyxml2::XMLElement* e = getXmlRoot();
    name.bind(e, "name");
    type.bind(e, "type");
    conditionType.bind(e, "conditionType");
    value.bind(e, "value");
    desc.bind(e, "desc");
    is_show_mark.bind(e, "is_show_mark");
    mark_target_point.bind(e, "mark_target_point");
    children.loadChilds(e);
    std::string mark = mark_target_point.getString();
    // Without a mark text markPoint is never set here and keeps its default.
    if (!mark.empty()) markPoint.set(RkUtility::getPos(mark, ","));
    return true;
}

bool RkBattleResultConditionItem::getUnlockNoneState() const {
    const RkBattleWorldState* world = RkBattleWorldState::getCurrWorld();
    if (!world) return false;
    const std::string who = name.getString();
    int goal = value.get();
    switch (conditionType.get()) {
        case 1:
            return world->getBattleResult(who) >= goal;
        case 2:
            // The name picks the direction of the time test. With goal 300, name "1" holds from
            // second 300 on, while other names hold up to second 299.
            return who == "1" ? world->getBattleSeconds() >= goal
                              : world->getBattleSeconds() < goal;
        case 3:
            // Neither the name nor the goal plays a part in this kind.
            return world->getRemainCHNSoldierCount() <= 0;
        case 4:
        case 8:
            return world->getNPCResultData(who) >= goal;
        case 5:
            return world->getCurrBatch() > goal;
        // Strictly greater, as the counter names the wave to come: goal 3 holds once wave 4 is
        // next, not while wave 3 still is.
        case 6:
            return world->getFleeData(who) >= goal;
        case 9:
            return !world->hasEnemySideUnit();
        default:
            return false;
    }
}

// Recurses into the children and stops at the first one that settles the answer. An unknown type
// never holds.
bool RkBattleResultConditionItem::getUnlockState() const {
    const auto& rows = children.getRows();
    switch (type.get()) {
        case 1:
            return getUnlockNoneState();
        case 2:
            return std::all_of(rows.begin(), rows.end(),
                               [](auto* c) { return c->getUnlockState(); });
        case 3:
            return std::any_of(rows.begin(), rows.end(),
                               [](auto* c) { return c->getUnlockState(); });
        default:
            return false;
    }
}

// Reads the same tallies that getUnlockNoneState compares with the goal. When it returns false,
// out is left untouched, so callers must test the result first.
bool RkBattleResultConditionItem::getCompletedValue(int& out) const {
    const RkBattleWorldState* world = RkBattleWorldState::getCurrWorld();
    if (!world) return false;
    const std::string who = name.getString();
    switch (conditionType.get()) {
        case 1:
            out = world->getBattleResult(who);
            return true;
        case 4:
        case 8:
            out = world->getNPCResultData(who);
            return true;
        case 6:
            out = world->getFleeData(who);
            return true;
        default:
            return false;
    }
}

bool RkBattleResultStarConditionItem::init() {
    type.bind(getXmlRoot(), "type");
    value.bind(getXmlRoot(), "value");
    content.bind(getXmlRoot(), "content");
    return true;
}

double RkBattleResultStarConditionItem::getScore() const {
    const RkBattleWorldState* world = RkBattleWorldState::getCurrWorld();
    // Held as a double so that the divisions below keep their fractions: a tally of 3 against goal
    // 4 gives 0.75, not 0.
    double v = value.get();
    // A rule without a positive goal cannot be scored (it would divide by 0).
    if (!world || v <= 0) return 0;
    const std::string tally = content.getString();
    double raw = 0;
    switch (type.get()) {
        case 1:
            raw = world->getBattleResult(tally) / v;
            break;
        case 2:
            // Full score up to the goal, falling to 0 at twice the goal. With v = 300, 450 seconds
            // give (600 - 450) / 300 = 0.5.
            raw = (2 * v - world->getBattleSeconds()) / v;
            break;
        case 6:
            raw = world->getFleeData(tally) / v;
            break;
        case 7:
            raw = (2 * v - world->getCHNTotalLossCount()) / v;
            break;
        default:
            return 0;
    }
    // Keeps one rule from counting for more than its share, or below nothing, in victoryStar's
    // average.
    return std::clamp(raw, 0.0, 1.0);
}

bool RkBattleResultCondition::init() {
    tinyxml2::XMLElement* e = getXmlRoot();
    tinyxml2::XMLElement* result = RkDataBase::FindXmlChildByTag(e, "battle_result");
    star_start.bind(result, "star_start");
    star_end.bind(result, "star_end");
    victory.loadChilds(RkDataBase::FindXmlChildByTag(e, "victory"));
    end.loadChilds(RkDataBase::FindXmlChildByTag(e, "end"));
    stars.loadChilds(result);
    return true;
}

bool RkBattleResultCondition::canVictory() {
    // The guard is lowered during the loop, so a nested call returns here without running the
    // story check or the spawns again.
    if (!_victoryGuard) return false;
    _victoryGuard = false;
    bool won = true;
    const auto& items = victory.getRows();
    for (size_t i = 0; i < items.size(); ++i) {
        RkWinConditionBoard* board = RkWinConditionBoard::getCurrPlayedInfo();
        RkWinConditionLine* line = board ? board->getWinConditionItem(items[i]) : nullptr;
        // A condition without a board line is left out of the verdict.
        if (!line) continue;
        if (items[i]->getUnlockState()) {
            // Acts only on the change from unfinished to finished. A condition that fails later
            // resets its line below, so meeting it again runs this again.
            if (!line->isFinish()) {
                RkScenarioCheck::run();
                if (RkBattleWorldState* world = RkBattleWorldState::getCurrWorld()) {
                    world->loadSoliderByVictory(static_cast<int>(i));
                }
            }
            line->setFinish(1);
        } else {
            line->setFinish(0);
            // No early exit here: the remaining lines still need their marks updated.
            won = false;
        }
    }
    _victoryGuard = true;
    return won;
}

bool RkBattleResultCondition::canEnd() {
    if (!_endGuard) return false;
    _endGuard = false;
    bool over = false;
    for (RkBattleResultConditionItem* item : end.getRows()) {
        if (item->getUnlockState()) {
            over = true;
            break;
        }
    }
    _endGuard = true;
    return over;
}

// Takes the mean score as a percentage. Scores 1, 0.5 and 0 give 50; with star_start 40 and
// star_end 80 that is 2 stars, and a value equal to either bound also gives 2.
int RkBattleResultCondition::victoryStar() {
    if (!canVictory()) return 0;
    const auto& rows = stars.getRows();
    if (rows.empty()) return 2;
    double sum = 0;
    for (RkBattleResultStarConditionItem* item : rows) sum += item->getScore();
    double percent = sum * 100 / static_cast<double>(rows.size());
    if (percent < star_start.get()) return 1;
    if (percent > star_end.get()) return 3;
    return 2;
}

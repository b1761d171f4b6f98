/*
 * Answers whether a condition tree holds by reading the player record, the battle and the open
 * panels afresh at each call. init() binds the attributes and loads the children, getUnlockState()
 * walks the tree by type, and each leaf goes to getUnlockNoneState(), which tests one fact by
 * unlock_type. No answer is kept, so a condition that held a moment ago may fail at the next call.
 */
#include "Classes/tutorial/RkInductionUnlockItem.h"

#include "Classes/Utility/RkXmlValueCodec.h"
#include "Classes/battle/screen/RkViewBattleResult.h"
#include "Classes/data/RkBattleResultCondition.h"
#include "Classes/data/RkBattleWorldState.h"
#include "Classes/data/RkUserBuild.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserStateBase.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/tutorial/RkInductionData.h"

namespace {

// The elapsed battle seconds are counted in rounds of this length.
constexpr int kBattleRoundSeconds = 20;
// The side whose escorts kind 14 asks about.
constexpr int kEscortQuerySide = 20;

// Folds "no world" and "a world whose battle isn't running" into one null, so the callers need a
// single test.
RkBattleWorldState* runningBattle() {
    RkBattleWorldState* world = RkBattleWorldState::getCurrWorld();
    return world && world->isBattleRunning() ? world : nullptr;
}

RkBattleResultCondition* runningResultCondition() {
    RkBattleWorldState* world = runningBattle();
    return world ? world->getResultCondition() : nullptr;
}

// Building names are looked up by prefix, so an empty one would match any.
RkUserBuild* namedBuild(RkUserData* user, const std::string& buildName) {
    return buildName.empty() ? nullptr : user->getBuild(buildName);
}

// Without a record the answer is false for either state, so kinds 5 and 13 are not strict
// opposites.
bool recordStateIs(int id, int state) {
    RkUserStateBase* record = RkInductionData::getRkInductionData()->getInductionRecord(id);
    return record && record->state.get() == state;
}

}  // namespace

bool RkInductionUnlockItem::init() {
    tinyxml2::XMLElement* root = getXmlRoot();
    name.bind(root, "name");
    type.bind(root, "type");
    value.bind(root, "value");
    unlock_type.bind(root, "unlock_type");
    childs.loadChilds(root);
    return true;
}

bool RkInductionUnlockItem::getUnlockState() const {
    switch (type.get()) {
        case kLeaf:
            return getUnlockNoneState();
        // Stops at the first child that fails. With no children the loop finds nothing against it
        // and the node is true.
        case kAll:
            for (const RkInductionUnlockItem* child : childs.getRows()) {
                if (!child->getUnlockState()) return false;
            }
            return true;
        // Stops at the first child that holds. With no children the node is false, the reverse of
        // kAll.
        case kAny:
            for (const RkInductionUnlockItem* child : childs.getRows()) {
                if (child->getUnlockState()) return true;
            }
            return false;
        default:
            return false;
    }
}

bool RkInductionUnlockItem::getUnlockNoneState() const {
    // Read per kind, as the kind needs it: this runs for every scene on
    // every battle frame.
    const char* text = value.getCString();
    auto number = [text] { return RkXmlValue::parseInt(text); };
    // Without a player record (before the login) no condition holds.
    RkUserData* user = RkUserData::peekRkUserData();
    if (!user) return false;
    switch (unlock_type.get()) {
        case 1:
            return user->diamond.get() >= number();
        case 2:
            return user->level.get() >= number();
        case 3:
            // This kind takes its argument from name, not from value.
            return RkInductionData::getRkInductionData()->queryInductionNode(name.getString()) !=
                   nullptr;
        case 4: {
            RkUserBuild* build = namedBuild(user, text);
            return build && build->isUpgrading();
        }
        case 5:
            return recordStateIs(number(), 1);
        case 6:
            return runningBattle() && user->currBattleGroupName.get().text == text;
        // The running battle is part of the test: the names belong to the player record and are
        // not cleared here when a battle ends. Kind 16 compares the battle name without that test.
        case 7:
            return runningBattle() && user->currBattleName.get().text == text;
        case 8: {
            RkBattleResultCondition* condition = runningResultCondition();
            return condition && (condition->canEnd() || condition->canVictory());
        }
        case 9: {
            RkBattleWorldState* world = runningBattle();
            // Integer division makes this a window, not a threshold: with value 2 it holds from
            // second 40 to 59 and is false again at 60.
            return world && world->getBattleSeconds() / kBattleRoundSeconds == number();
        }
        case 10:
            return user->isUnlockInstructor(number());
        case 11: {
            RkBattleResultCondition* condition = runningResultCondition();
            const int v = number();
            // value is a zero-based index into the victory list. The negative test comes before
            // the cast, which would turn -1 into a huge size_t.
            if (!condition || v < 0 || static_cast<size_t>(v) >= condition->victory.size())
                return false;
            return condition->victory.at(static_cast<size_t>(v))->getUnlockState();
        }
        case 12:
            return !user->isUnlock(number());
        case 13:
            return recordStateIs(number(), 0);
        case 14: {
            RkBattleWorldState* world = runningBattle();
            return world && world->hasStartedEscort(kEscortQuerySide);
        }
        case 16:
            return user->currBattleName.get().text == text;
        case 17: {
            RkUserBuild* build = namedBuild(user, name.getString());
            // The building comes from name because value holds the level. The match is exact, so a
            // condition for level 2 stops holding at level 3.
            return build && build->level.get() == number();
        }
        case 18:
            return RkGameSceneBase::getSceneId() == number();
        case 19:
            return user->isUnlock(number());
        case 20:
            return user->battleMode.get() == number();
        case 21: {
            RkViewBattleResult* panel = RkViewBattleResult::getCurrRkViewBattleResult();
            // "No result shown" is ruled out by itself, so a value that happens to equal that
            // constant can't match an idle panel.
            return panel && panel->getShownResult() != RkViewBattleResult::kNoResultShown &&
                   panel->getShownResult() == number();
        }
        default:
            // Kind 15 and unknown kinds never hold.
            return false;
    }
}

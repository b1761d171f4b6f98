#include <gtest/gtest.h>

#include "Classes/battle/ai/RkBattleNPCAI.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/data/RkBattleItem.h"
#include "tests/battle/world/RkBattleWorldFixture.h"

namespace {

using BattleWorldTutorialQueryTest = RkBattleWorldFixture;

// The questions the tutorial's conditions ask of the live battle: whether
// one runs, its result rules and whether an escort has met a player unit.
TEST_F(BattleWorldTutorialQueryTest, AnswersWhatTheTutorialAsksOfTheBattle) {
    startBattle("BATTLE_GROUP_01", "BATTLE_01_02");
    RkBattleWorld* w = world();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isBattleRunning());
    ASSERT_NE(w->getResultCondition(), nullptr);
    EXPECT_EQ(w->getResultCondition(), w->getBattleItem()->getResultCondition());

    RkBattlePlayer* escort = nullptr;
    for (RkBattlePlayer* member : w->getPlayers()) {
        if (member->isNPC) escort = member;
    }
    ASSERT_NE(escort, nullptr) << "the level has an escort";
    auto* ai = dynamic_cast<RkBattleNPCAI*>(escort->getBattleAI());
    ASSERT_NE(ai, nullptr);
    // The escort may have met someone while the scene faded in; the query
    // follows its AI either way.
    ai->npcStarted = false;
    EXPECT_FALSE(w->hasStartedEscort(escort->side)) << "nobody has come near";
    ai->npcStarted = true;
    EXPECT_TRUE(w->hasStartedEscort(escort->side));
    EXPECT_FALSE(w->hasStartedEscort(escort->side == kSideOwn ? kSideEnemy : kSideOwn))
        << "only escorts of the side asked about";

    w->worldMode.set(RkBattleWorld::kModeEditor);
    EXPECT_FALSE(w->isBattleRunning()) << "the layout editor's world plays no battle";
    w->worldMode.set(RkBattleWorld::kModeBattle);
}

}  // namespace

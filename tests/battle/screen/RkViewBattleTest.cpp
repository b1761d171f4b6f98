#include <string>
#include <vector>

#include "Classes/battle/screen/RkBattleScene.h"
#include "Classes/battle/screen/RkViewBattle.h"
#include "Classes/battle/screen/RkWidgetBattleMap.h"
#include "Classes/battle/screen/RkWidgetSoldierFightItem.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserSoldierFighting.h"
#include "Classes/data/RkUserTank.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkQuickShop.h"
#include "Classes/online/RkViewFightModeSelect.h"
#include "server/GameServer.h"
#include "tests/base/RkSampleHomeTest.h"

namespace {

// The battle choice as the player reaches it: home, the battle button, the
// fight-mode page's campaign card, on the shipped sample data with the
// stand-in server's starting player.
class RkViewBattleTest : public RkSampleHomeTest {
protected:
    void openChoice(const char* card = "battle") {
        reachHome();
        openView("btnBattle");
        ASSERT_TRUE(game->waitForReplies(RkViewFightModeSelect::kLegionPostType));
        game->advanceFrames(1);
        tapAndWait(std::string(card) + "/btnStart");
        game->advanceSeconds(1.0);
        ASSERT_TRUE(waitForInput());
        ASSERT_NE(view(), nullptr);
    }
    RkViewBattle* view() const {
        auto* page = home() ? dynamic_cast<RkViewFightModeSelect*>(home()->getCurrView()) : nullptr;
        return page ? dynamic_cast<RkViewBattle*>(page->childView.get()) : nullptr;
    }
    void openTroopPage(const std::string& group, const std::string& battle) {
        tapAndWait(group);
        tapAndWait("widgetBattle_" + battle + "/btnStart");
        game->advanceSeconds(0.5);
        ASSERT_TRUE(waitForInput());
        ASSERT_EQ(view()->viewType.get(), RkViewBattle::kTroopPage);
    }
    RkUserSoldierFighting* lineUp() const {
        return RkUserData::getRkUserData()->soldier_fighting.getObject();
    }
    std::vector<RkUserSoldier*> usableSquads() const {
        std::vector<RkUserSoldier*> squads;
        RkUserData::getRkUserData()->getCanUseUserSoldiers(squads, false);
        return squads;
    }
    void pick(const std::string& card) { tapAndWait(card); }
    size_t sent(int type) const { return game->server()->requests().ofType(type).size(); }
};

TEST_F(RkViewBattleTest, PickingALineUpAndStartingSendsTheEnterMessageAndOpensTheBattle) {
    ASSERT_NO_FATAL_FAILURE(openChoice());
    ASSERT_NO_FATAL_FAILURE(openTroopPage("BATTLE_GROUP_01", "BATTLE_01_01"));
    RkUserData* user = RkUserData::getRkUserData();
    EXPECT_EQ(user->currBattleGroupName.get().text, "BATTLE_GROUP_01");
    EXPECT_EQ(user->currBattleName.get().text, "BATTLE_01_01");
    const std::vector<RkUserSoldier*> squads = usableSquads();
    ASSERT_GE(squads.size(), 2u);
    for (size_t i = 0; i < 2; ++i) pick("widgetSoldier_" + squads[i]->name.getString());
    ASSERT_EQ(lineUp()->soldier.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        RkUserSoldier* copy = lineUp()->soldier.at(i);
        EXPECT_EQ(copy->name.getString(), squads[i]->name.getString());
        EXPECT_GT(copy->tempId, 0);
        EXPECT_EQ(copy->tempId, squads[i]->tempId) << "a copy shares its unit's id";
    }
    const int people = squads[0]->curr_peoples.get() + squads[1]->curr_peoples.get();
    EXPECT_EQ(view()->getPeopleTotal(), people);
    RkBattleItem* row = view()->getSelectedBattle();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(game->textOf("txtPeople"), std::to_string(people) + "(" +
                                             std::to_string(row->min_peoples.get()) + "-" +
                                             std::to_string(row->max_peoples.get()) + ")");

    tapAndWait("btnStartFighting");
    ASSERT_TRUE(game->waitForReplies(RkViewBattle::kEnterBattleType));
    game->advanceSeconds(1.5);
    const auto requests = game->server()->requests().ofType(RkViewBattle::kEnterBattleType);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(*requests[0].field("msg"),
              "{\"battle_group\":\"BATTLE_GROUP_01\",\"battle_name\":\"BATTLE_01_01\","
              "\"battle_type\":\"battles\",\"soldiers\":\"" +
                  squads[0]->name.getString() + "," + squads[1]->name.getString() +
                  ",\",\"supers\":\"\",\"tanks\":[]}");
    EXPECT_EQ(RkGameSceneBase::getSceneId(), RkBattleScene::kSceneId);
    EXPECT_EQ(RkUILayout::getLockTouchNum(), 0);
}
}  // namespace

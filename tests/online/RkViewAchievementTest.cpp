#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/base/RkMainUI.h"
#include "Classes/data/RkUserAchievement.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkQuickShop.h"
#include "Classes/online/RkViewAchievement.h"
#include "Classes/online/RkWidgetAchievementItem.h"
#include "engine/ClippingGroup.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Testing.h"
#include "engine/Texture.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "server/JsonText.h"
#include "server/PlayerRecord.h"
#include "tests/online/RkRewardsTest.h"

namespace {

// The sample player's achievements per group: one claimable at once, one
// with an unmet request and one claimed (battle 201-203, base 211-213,
// hero 221-223).
class RkViewAchievementTest : public RkRewardsTest {
protected:
    void SetUp() override {
        RkRewardsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(reachHome());
    }

    void openView() {
        ASSERT_TRUE(game->tap("btnBuildHostory"));
        ASSERT_TRUE(game->waitUntil([] { return view() != nullptr; }));
        game->advanceSeconds(1.0);
        ASSERT_TRUE(waitForHomeInput());
    }

    static RkViewAchievement* view() {
        RkMainUI* home = RkMainUI::getCurrMainUI();
        return home ? dynamic_cast<RkViewAchievement*>(home->getCurrView()) : nullptr;
    }
    static RkUserAchievement* achievement(int id) {
        RkUserData* user = RkUserData::getRkUserData();
        for (auto* list :
             {&user->battle_achievement, &user->base_achievement, &user->hero_achievement}) {
            for (RkUserAchievement* a : list->getRows()) {
                if (a->id.get() == id) return a;
            }
        }
        return nullptr;
    }
    static std::vector<std::string> rowNames() {
        std::vector<std::string> names;
        auto* list =
            dynamic_cast<engine::ui::ListView*>(nodeIn("ViewAchievement", "lstAchievement"));
        if (!list) return names;
        for (engine::ui::Widget* item : list->items()) names.push_back(item->name());
        return names;
    }
    static engine::Node* getButtonOf(const std::string& name) {
        return nodeIn("widgetAchie_" + name, "btnGet");
    }
    int storedState(int id) {
        rapidjson::Document record = storedRecord();
        for (auto& group : record["achievement"].GetObject()) {
            for (const rapidjson::Value& e : group.value["achievementItems"].GetArray()) {
                if (json_text::getInt(e, "activity_id") == id) return json_text::getInt(e, "state");
            }
        }
        return -1;
    }
    int storedAmount(int type) {
        return player_record::resource(storedRecord(), type).value_or(-1);
    }
    static bool markShown(const char* mark) {
        engine::Node* node = nodeIn("ViewAchievement", mark);
        return node && node->isVisible();
    }
    void leave() {
        ASSERT_TRUE(game->tap("btnBack"));
        ASSERT_TRUE(game->waitUntil([] { return view() == nullptr; }));
        ASSERT_TRUE(waitForHomeInput());
        game->assertIdle();
    }
};

TEST_F(RkViewAchievementTest, TabsShowTheirListWithClaimedRowsLastAndMarksFollowClaims) {
    ASSERT_NO_FATAL_FAILURE(openView());
    EXPECT_EQ(view()->getShownKind(), RkAchievementBattle);
    EXPECT_TRUE(markShown("imgBattleAchieNewInfoMark"));
    EXPECT_TRUE(markShown("imgBaseAchieNewInfoMark"));
    EXPECT_TRUE(markShown("imgHeroAchieNewInfoMark"));

    const struct {
        const char* tab;
        RkAchievementType kind;
        std::vector<std::string> open;
        std::string claimed;
    } tabs[] = {
        {"btnBaseAchie",
         RkAchievementBase,
         {"widgetAchie_ACHIE_BASE_BUILDER", "widgetAchie_ACHIE_BASE_QUARTERMASTER"},
         "widgetAchie_ACHIE_BASE_FOUNDER"},
        {"btnHeroAchie",
         RkAchievementHero,
         {"widgetAchie_ACHIE_HERO_COMMANDER", "widgetAchie_ACHIE_HERO_LEGEND"},
         "widgetAchie_ACHIE_HERO_FIRST_HERO"},
        {"btnBattleAchie",
         RkAchievementBattle,
         {"widgetAchie_ACHIE_BATTLE_RECRUIT", "widgetAchie_ACHIE_BATTLE_VETERAN"},
         "widgetAchie_ACHIE_BATTLE_FIRST_SHOT"},
    };
    for (const auto& t : tabs) {
        ASSERT_TRUE(game->tap(t.tab)) << t.tab;
        game->advanceSeconds(1.0);
        ASSERT_TRUE(waitForHomeInput());
        EXPECT_EQ(view()->getShownKind(), t.kind) << t.tab;
        EXPECT_EQ(view()->getCurrButton(), view()->findInChildByName(t.tab)) << t.tab;
        const std::vector<std::string> names = rowNames();
        ASSERT_EQ(names.size(), 3u) << t.tab;
        // Open rows first, in whatever order; the claimed row last, with no
        // claim button.
        EXPECT_EQ(names.back(), t.claimed) << t.tab;
        for (const std::string& open : t.open)
            EXPECT_NE(std::find(names.begin(), names.end() - 1, open), names.end() - 1) << open;
        engine::Node* claimedGet = nodeIn(t.claimed, "btnGet");
        EXPECT_TRUE(claimedGet == nullptr || !claimedGet->isVisible()) << t.claimed;
    }

    // The shown achievement is the first row's; claiming it hides the
    // battle mark only.
    ASSERT_TRUE(tapNode(getButtonOf("ACHIE_BATTLE_RECRUIT")));
    ASSERT_TRUE(game->waitForReplies(RkViewAchievement::kClaimType));
    game->advanceFrames(2);
    EXPECT_FALSE(markShown("imgBattleAchieNewInfoMark"));
    EXPECT_TRUE(markShown("imgBaseAchieNewInfoMark"));
    ASSERT_NO_FATAL_FAILURE(leave());
}

TEST_F(RkViewAchievementTest, AClaimGrantsTheAwardsPlaysTheBoxAndReloadsTheList) {
    ASSERT_NO_FATAL_FAILURE(openView());
    const int oil = RkUserData::getRkUserData()->curr_oil.get();
    // Read before a frame runs: the reply may be back by the next one, and
    // its reload shows another row.
    engine::Node* get = getButtonOf("ACHIE_BATTLE_RECRUIT");
    ASSERT_NE(get, nullptr);
    ASSERT_TRUE(engine::testkit::tap(get));
    EXPECT_EQ(view()->getShownAchievement(), achievement(201));
    ASSERT_TRUE(game->waitForReplies(RkViewAchievement::kClaimType));
    game->advanceFrames(2);
    EXPECT_EQ(achievement(201)->state.get(), 1);
    EXPECT_EQ(storedState(201), 1);
    EXPECT_EQ(RkUserData::getRkUserData()->curr_oil.get(), oil + 300);
    EXPECT_EQ(storedAmount(1), oil + 300);
    ASSERT_FALSE(game->notices().empty());
    EXPECT_EQ(game->notices().back(), "Award claimed");
    EXPECT_NE(game->findNode("WoodenBox"), nullptr);
    bool reported = false;
    for (const auto& call : game->analytics()) {
        if (call.args == std::vector<std::string>{"gift_achievement", "name:ACHIE_BATTLE_RECRUIT"})
            reported = true;
    }
    EXPECT_TRUE(reported);
    // Reloaded: the claimed row sorts after the open one.
    const std::vector<std::string> names = rowNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names.front(), "widgetAchie_ACHIE_BATTLE_VETERAN");
    game->advanceSeconds(3.0);
    ASSERT_NO_FATAL_FAILURE(leave());
}

TEST_F(RkViewAchievementTest, UnmetAndClaimedAchievementsSendNothing) {
    ASSERT_NO_FATAL_FAILURE(openView());
    engine::LogCapture::clear();
    // Unmet: 100 medals asked, none held; claimed: taken already.
    EXPECT_FALSE(getButtonOf("ACHIE_BATTLE_VETERAN")->isVisible());
    view()->getAchieAward(achievement(202));
    ASSERT_FALSE(RkQuickShop::calls().empty());
    EXPECT_EQ(RkQuickShop::calls().back(), std::vector<int>{14});
    ASSERT_FALSE(game->notices().empty());
    EXPECT_EQ(game->notices().back(), "You need more Medals for this award");
    // The quick shop offers the medals; closing it comes back to the view.
    ASSERT_NE(game->findNode("DialogTempShop"), nullptr);
    game->advanceSeconds(1.0);
    ASSERT_TRUE(game->tap("DialogTempShop/btnClose"));
    ASSERT_TRUE(game->waitUntil([this] { return game->findNode("DialogTempShop") == nullptr; }));
    view()->getAchieAward(achievement(203));
    EXPECT_EQ(game->notices().back(), "Already claimed");
    game->advanceFrames(5);
    EXPECT_EQ(requestsOf(RkViewAchievement::kClaimType), 0u);
    ASSERT_NO_FATAL_FAILURE(leave());
}

TEST_F(RkViewAchievementTest, AReplyForAnotherAchievementIsIgnored) {
    ASSERT_NO_FATAL_FAILURE(openView());
    const int oil = RkUserData::getRkUserData()->curr_oil.get();
    engine::Node* get = getButtonOf("ACHIE_BATTLE_RECRUIT");
    ASSERT_NE(get, nullptr);
    ASSERT_TRUE(engine::testkit::tap(get));
    // Another achievement is shown before the reply comes (no frame has run,
    // so it cannot be back yet).
    view()->showAchieInfo(achievement(202));
    ASSERT_TRUE(game->waitForReplies(RkViewAchievement::kClaimType));
    game->advanceFrames(2);
    EXPECT_EQ(achievement(201)->state.get(), 0);
    EXPECT_EQ(achievement(202)->state.get(), 0);
    EXPECT_EQ(RkUserData::getRkUserData()->curr_oil.get(), oil);
    ASSERT_NO_FATAL_FAILURE(leave());
}

TEST_F(RkViewAchievementTest, TheServerRefusesASecondClaimFromAnotherLogin) {
    // Claimed on another device; this login's copy still shows it open.
    editStoredRecord([](rapidjson::Document& record) {
        for (auto& e :
             record["achievement"]["achievementGroupBattle"]["achievementItems"].GetArray()) {
            if (json_text::getInt(e, "activity_id") == 201)
                json_text::setInt(e, "state", 1, record.GetAllocator());
        }
    });
    ASSERT_NO_FATAL_FAILURE(openView());
    const int oil = RkUserData::getRkUserData()->curr_oil.get();
    ASSERT_TRUE(tapNode(getButtonOf("ACHIE_BATTLE_RECRUIT")));
    ASSERT_TRUE(game->waitForReplies(RkViewAchievement::kClaimType));
    game->advanceFrames(2);
    EXPECT_EQ(achievement(201)->state.get(), 0);
    EXPECT_EQ(RkUserData::getRkUserData()->curr_oil.get(), oil);
    EXPECT_EQ(storedAmount(1), oil);
    ASSERT_FALSE(game->notices().empty());
    EXPECT_EQ(game->notices().back(), "This award is already taken");
    ASSERT_NO_FATAL_FAILURE(leave());
}

TEST_F(RkViewAchievementTest, TheLightSweepFollowsTheShownClaimableAchievement) {
    ASSERT_NO_FATAL_FAILURE(openView());
    auto* icon = dynamic_cast<engine::ui::ImageView*>(nodeIn("ViewAchievement", "imgBigIcon"));
    ASSERT_NE(icon, nullptr);
    auto sweep = [&] {
        return dynamic_cast<engine::ClippingGroup*>(icon->childByTag(RkViewAchievement::kSweepTag));
    };
    view()->showAchieInfo(achievement(201));
    ASSERT_NE(sweep(), nullptr);
    EXPECT_TRUE(sweep()->isVisible());
    auto* stencil = dynamic_cast<engine::Sprite*>(sweep()->stencil());
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(stencil->contentSize().width, icon->contentSize().width);
    const engine::Node* first = sweep();

    view()->showAchieInfo(achievement(202));
    ASSERT_NE(sweep(), nullptr);
    EXPECT_FALSE(sweep()->isVisible());

    // Another claimable achievement: the stencil is made from its icon.
    view()->showAchieInfo(achievement(211));
    ASSERT_NE(sweep(), nullptr);
    EXPECT_TRUE(sweep()->isVisible());
    EXPECT_NE(sweep(), first);
    auto* light = sweep()->children().empty() ? nullptr : sweep()->children().front();
    ASSERT_NE(light, nullptr);
    const float w = icon->contentSize().width;
    EXPECT_FLOAT_EQ(light->positionX(), -w);
    game->advanceSeconds(2.0);
    EXPECT_NEAR(light->positionX(), w, 1.0);
    ASSERT_NO_FATAL_FAILURE(leave());
}

}  // namespace

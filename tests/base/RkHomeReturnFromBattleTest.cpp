/*
 * Covers the home scene that follows a battle. With fromBattle set it reopens the fight-mode page
 * without the opening slide and tells the fight-mode starter which mode to start, taken from isPVP
 * and battleMode in the user record. An open battle report or a missing page creator leaves the
 * plain home screen. The starter and the report query are replaced after reachHome, because the
 * launch registers the game's own.
 */
#include "Classes/base/RkHomeScene.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "engine/Director.h"
#include "engine/Timeline.h"
#include "tests/base/RkHomeTest.h"

namespace {

class RkHomeReturnFromBattleTest : public RkHomeTest {
protected:
    // As the battle's exits do: a new home scene with fromBattle set.
    void returnFromBattle() {
        RkHomeScene* scene = RkHomeScene::create();
        scene->fromBattle = true;
        RkGameSceneBase::changeScene(scene);
        // Waits for the new scene to run and for its first-bottom-end flag to drop. A check made
        // sooner could find no page merely because it was too early.
        ASSERT_TRUE(game->waitUntil([this, scene] {
            return engine::Director::getInstance().runningScene() == scene && home() &&
                   !home()->getIsFirstBottomEnd();
        }));
        ASSERT_TRUE(waitForInput());
    }

    // Filled side by side by the starter, one entry in each per call: the mode asked for and the
    // page it was asked on. Both outlive a TearDown and SetUp by hand and are cleared between
    // cases.
    std::vector<RkFightModeStart> starts;
    std::vector<RkViewBase*> startedOn;
};

TEST_F(RkHomeReturnFromBattleTest, TheFightModePageReopensInTheModeJustPlayed) {
    struct Case {
        const char* name;
        bool pvp;
        int mode;
        bool reportOpen;
        bool pageOpen;
        std::vector<RkFightModeStart> starts;
    };
    // Mode 7 still opens the page, but the starter is not called. In the last row the open report
    // keeps the page away although mode 1 is a known one.
    const Case cases[] = {
        {"league season", true, 1, false, true, {RkFightModeStart::Season}},
        {"campaign battles", false, 1, false, true, {RkFightModeStart::Battle}},
        {"instances", false, 2, false, true, {RkFightModeStart::Teach}},
        {"no known mode", false, 7, false, true, {}},
        {"battle report open", false, 1, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != &cases[0]) {
            TearDown();
            SetUp();
            opened.clear();
            starts.clear();
            startedOn.clear();
        }
        registerTestOpeners();
        reachHome();
        // After the launch, which registers the game's own starter and
        // report.
        const bool reportOpen = c.reportOpen;
        // Captured by value, since the query stays registered after this pass of the loop has
        // ended.
        RkMainUIOpeners::setBattleReportQuery([reportOpen] { return reportOpen; });
        // Only records the call and opens no child, which is why the opened list below holds the
        // page alone.
        RkMainUIOpeners::setFightModeStarter([this](RkViewBase* page, RkFightModeStart start) {
            startedOn.push_back(page);
            starts.push_back(start);
        });
        RkUserData::getRkUserData()->isPVP.set(c.pvp);
        RkUserData::getRkUserData()->battleMode.set(c.mode);
        returnFromBattle();

        EXPECT_FALSE(home()->isPlayOpen);
        RkViewBase* page = home()->getCurrView();
        // No opening slide: the bars stand where the opened screen has them,
        // and the page's back bar came out from there.
        EXPECT_EQ(home()->getTopTimeline()->currentFrame(), c.pageOpen ? 30 : 301);
        EXPECT_EQ(page != nullptr, c.pageOpen);
        EXPECT_EQ(starts, c.starts);
        if (page) {
            EXPECT_EQ(opened, (std::vector<std::string>{"fight-mode"}));
            EXPECT_EQ(page->viewType.get(), static_cast<RkViewBaseType>(19));
            EXPECT_FALSE(page->autoOpen);
            EXPECT_TRUE(backBarOut());
            EXPECT_FALSE(menuBarOut());
            // The starter must be given the page that is now current, not some other view. With no
            // start recorded the loop has nothing to check.
            for (RkViewBase* startedPage : startedOn) EXPECT_EQ(startedPage, page);
            tapAndSettle("btnBack");
            EXPECT_EQ(home()->getCurrView(), nullptr);
        } else {
            // Later clip ends never open it either.
            tapAndSettle("btnMenu");
            // The second tap brings the menu bar back out, as the check after the branch expects,
            // and makes the bar's clip end once more.
            tapAndSettle("btnMenu");
            EXPECT_EQ(home()->getCurrView(), nullptr);
            EXPECT_TRUE(opened.empty());
        }
        EXPECT_TRUE(menuBarOut());
        game->assertIdle();
    }
}

TEST_F(RkHomeReturnFromBattleTest, WithoutAFightModePageTheScreenStaysAsItIs) {
    reachHome();
    // The launch registers the page; without it nothing opens.
    RkMainUIOpeners::setViewCreator(RkMainUIViewKind::FightMode, nullptr);
    // The wait inside asks for the scene and its flag but not for a page, so it also ends when
    // nothing opens.
    returnFromBattle();
    EXPECT_EQ(home()->getCurrView(), nullptr);
    EXPECT_TRUE(menuBarOut());
    EXPECT_FALSE(backBarOut());
    game->assertIdle();
}

TEST_F(RkHomeReturnFromBattleTest, AnOrdinaryNewHomeSceneOpensNoPage) {
    registerTestOpeners();
    reachHome();
    // fromBattle is left as created. That alone makes the difference: isPlayOpen stays true here
    // and is false after a battle.
    RkGameSceneBase::changeScene(RkHomeScene::create());
    ASSERT_TRUE(game->waitUntil([this] { return home() && !home()->getIsFirstBottomEnd(); }));
    ASSERT_TRUE(waitForInput());
    EXPECT_TRUE(home()->isPlayOpen);
    EXPECT_EQ(home()->getCurrView(), nullptr);
    EXPECT_TRUE(opened.empty());
    game->assertIdle();
}

}  // namespace

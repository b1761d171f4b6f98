/*
 * Checks how the home screen acts on the answer to its legion state request. A test sets the
 * server's answer with answerWith, then askByTap taps an entry, sees the waiting indicator come up
 * and waits for the reply to be handled. What happened is read from the notices, the opened list
 * and the current view. A code of 0 shows the reply's message; with code 1, state 0 opens the
 * legion dialog, state 1 tells that approval is pending and state 2 opens the legion view.
 */
#include "Classes/data/RkLegionData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkBattleHttpData.h"
#include "Classes/framework/RkDialogBase.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/framework/RkViewWaiting.h"
#include "engine/Log.h"
#include "server/GameServer.h"
#include "tests/base/RkHomeTest.h"

namespace {

class RkHomeLegionStateTest : public RkHomeTest {
protected:
    // The stand-in server answers 300021 with this value text.
    void answerWith(const std::string& valueText) {
        // The text is captured by value because the handler runs later, when the parameter of
        // answerWith is gone.
        game->server()->registerHandler(RkMainUI::kLegionStateType, [valueText](MessageContext&) {
            return ServerReply::withText(valueText);
        });
    }
    void askByTap(const std::string& node) {
        // Counted before the tap so that the wait below is for this tap's reply. In the fifth row
        // of the state table four requests are already logged, and the wait is for the fifth;
        // without the count an earlier reply would satisfy it at once.
        const size_t before = game->server()->requests().ofType(RkMainUI::kLegionStateType).size();
        ASSERT_TRUE(game->tap(node));
        // Checked before any frame runs: over loopback the reply can land in
        // the very next frame and close the indicator again.
        EXPECT_TRUE(RkViewWaiting::isWaiting());
        ASSERT_TRUE(game->waitForReplies(RkMainUI::kLegionStateType, before + 1));
        game->advanceFrames(1);
        ASSERT_TRUE(waitForInput());
    }
};

TEST_F(RkHomeLegionStateTest, EachStateHasItsAnswer) {
    // notices and opened list only what the case itself adds, in order. legionViewOpen tells
    // whether a view is current once the reply has been handled.
    struct Case {
        const char* name;
        const char* value;
        std::vector<std::string> notices;
        std::vector<std::string> opened;
        bool legionViewOpen;
    };
    // Odd answers are part of the table. An lstOpinion that is a number is passed over and the
    // dialog still opens, while state 3 or a missing state neither tells nor opens anything.
    const Case cases[] = {
        {"refused",
         R"({"code":0,"msg":"Legions are closed today"})",
         {"Legions are closed today"},
         {},
         false},
        {"no legion", R"({"code":1,"state":0})", {}, {"legion dialog"}, false},
        {"no legion, with the last answer",
         R"({"code":1,"state":0,"lstOpinion":"Your last application was refused"})",
         {"Your last application was refused"},
         {"legion dialog"},
         false},
        {"no legion, answer not a text",
         R"({"code":1,"state":0,"lstOpinion":5})",
         {},
         {"legion dialog"},
         false},
        {"waiting for approval", R"({"code":1,"state":1})", {kApprovalText}, {}, false},
        {"member",
         R"({"code":1,"state":2,"legion":{"id":7,"name":"Iron Wolves","icon":"1.png"},)"
         R"("guildName":"Iron Wolves","guildPlace":3,"totalPlace":40,)"
         R"("teammates":[{"id":"pilot_02","name":"Lee","res":"2.png"}],"ApplyFor":[]})",
         {},
         {"legion"},
         true},
        {"unknown state", R"({"code":1,"state":3})", {}, {}, false},
        {"no state", R"({"code":1})", {}, {}, false},
    };
    registerTestOpeners();
    reachHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        answerWith(c.value);
        // The harness keeps the notices of the whole run, so those of earlier cases are cut off
        // the front. In the third case one notice is there from the refusal; two are there
        // afterwards, and erasing the first leaves the one to compare.
        const size_t before = game->notices().size();
        askByTap("btnBuildPVPMapEditSelect");
        std::vector<std::string> notices = game->notices();
        notices.erase(notices.begin(), notices.begin() + static_cast<long>(before));
        EXPECT_EQ(notices, c.notices);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(home()->getCurrView() != nullptr, c.legionViewOpen);
        // Holds for the ignored answers too: a reply that opens nothing must still take the
        // waiting indicator down, or the screen would stay waiting.
        EXPECT_FALSE(RkViewWaiting::isWaiting());
        if (c.legionViewOpen) {
            EXPECT_EQ(home()->getCurrView()->viewType.get(), static_cast<RkViewBaseType>(20));
            EXPECT_TRUE(backBarOut());
            RkLegionData* legion = RkUserData::getRkUserData()->legionData.get();
            // Stops here on null, since the next line goes through the pointer.
            ASSERT_NE(legion, nullptr);
            EXPECT_EQ(legion->getLegion()->name.get().text, "Iron Wolves");
            // Closes the view before the next case. Left open, it would make the unknown state
            // look as if it had opened a view.
            tapAndSettle("btnBack");
        }
        // A dialog left up would carry over into the next case in the same way, so it is closed
        // here, whichever case opened it.
        if (RkDialogBase::getCurrDialog()) {
            RkDialogBase::close();
            ASSERT_TRUE(waitForInput());
        }
        game->advanceSeconds(5.0);
        game->assertIdle();
    }
}

// The value text is parsed like the reply itself: nesting far too deep for
// the stack is an unreadable value, nothing more.
TEST_F(RkHomeLegionStateTest, ADeeplyNestedValueTextIsUnreadable) {
    registerTestOpeners();
    reachHome();
    // One nesting level per bracket and not one of them closed, so no value can come out of the
    // text however deep a parser goes.
    answerWith(std::string(300000, '['));
    askByTap("btnFactory");
    // The player is told nothing and nothing opens; the log line is the only trace.
    EXPECT_TRUE(game->notices().empty());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(engine::LogCapture::contains("home: the legion state reply has no readable value"));
    game->assertIdle();
}

TEST_F(RkHomeLegionStateTest, TheLegionEntrySendsAnEmptyRequest) {
    registerTestOpeners();
    reachHome();
    answerWith(R"({"code":1,"state":1})");
    // A different button from the one in the state table, leading to the same request type.
    askByTap("btnFactory");
    auto requests = game->server()->requests().ofType(RkMainUI::kLegionStateType);
    ASSERT_EQ(requests.size(), 1u);
    // field gives a pointer, checked before it is dereferenced on the next line.
    ASSERT_NE(requests[0].field("msg"), nullptr);
    EXPECT_EQ(*requests[0].field("msg"), "{}");
    EXPECT_EQ(game->notices(), (std::vector<std::string>{kApprovalText}));
    // back() on an empty vector is undefined, so the test stops here if nothing was reported.
    ASSERT_FALSE(game->analytics().empty());
    EXPECT_EQ(game->analytics().back().args[0], "button_100007");
}

TEST_F(RkHomeLegionStateTest, AMemberReplyLeavesAViewOpenedMeanwhileInPlace) {
    registerTestOpeners();
    reachHome();
    answerWith(R"({"code":1,"state":2,"legion":{"id":7,"name":"Iron Wolves","icon":"1.png"}})");
    // Asked by a direct call and not through askByTap, which would wait for the reply and leave no
    // time to open another view first.
    home()->netGetUserLegionState();
    // The view opens before the reply lands.
    RkViewWaiting::closeWaiting();
    tapAndSettle("btnHeadquarters");
    RkViewBase* building = home()->getCurrView();
    ASSERT_NE(building, nullptr);
    ASSERT_TRUE(game->waitForReplies(RkMainUI::kLegionStateType));
    game->advanceFrames(1);
    ASSERT_TRUE(waitForInput());
    // Compares the pointer, not just the presence of a view: the headquarters view must be the
    // same object as before. The opened list below confirms that no legion view was made and
    // dropped.
    EXPECT_EQ(home()->getCurrView(), building);
    EXPECT_EQ(opened, (std::vector<std::string>{"headquarters"}));
    tapAndSettle("btnBack");
    EXPECT_EQ(home()->getCurrView(), nullptr);
    game->assertIdle();
}

TEST_F(RkHomeLegionStateTest, RepliesOfOtherTypesAreLeftAlone) {
    registerTestOpeners();
    reachHome();
    answerWith(R"({"code":1,"state":1})");
    home()->netGetUserLegionState();
    ASSERT_TRUE(game->waitForReplies(RkMainUI::kLegionStateType));
    game->advanceFrames(1);
    // Taken after the legion reply has been handled, so its own approval notice is already
    // counted.
    const size_t notices = game->notices().size();
    // A reply to another message reaches every screen of the scene.
    game->server()->registerHandler(300046, [](MessageContext&) {
        return ServerReply::withText(R"({"code":1,"state":1,"Name":"Kim"})");
    });
    RkNetWorkScene::getNetWorkScene()->SendMsg(
        RkBattleHttpData::getHttpData()->getSendUrl(),
        RkBattleHttpData::getHttpData()->getSendData("{}", "300046"));
    ASSERT_TRUE(game->waitForReplies(300046));
    game->advanceFrames(1);
    // The 300046 reply also carries code 1 and state 1, which under the legion type would add an
    // approval notice. An unchanged count shows that the message type is looked at before the
    // content.
    EXPECT_EQ(game->notices().size(), notices);
    EXPECT_EQ(home()->getCurrView(), nullptr);
}

}  // namespace

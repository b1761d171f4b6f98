#include <httplib.h>

#include "Classes/data/RkLegionData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkDialogBase.h"
#include "Classes/framework/RkViewWaiting.h"
#include "Classes/framework/RkWebView.h"
#include "Classes/online/RkViewLegion.h"
#include "Classes/online/RkWidgetLegionPeopleItem.h"
#include "engine/Testing.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "server/GameServer.h"
#include "server/JsonText.h"
#include "tests/Utility/RkEventRecorder.h"
#include "tests/base/RkHomeTest.h"

namespace {

// Has to equal the id of the first teammate in legionState(), which spells it out again;
// storedPosition() also uses it to find the account.
const char kPlayer[] = "pilot_01";

// The legion view and the no-legion dialog as the home screen's legion
// entry opens them, against the stand-in server's legions or, where a case
// needs a reply the legions cannot give, a reply of the test's own.
class RkLegionViewTest : public RkHomeTest {
protected:
    // The handler runs after this call has returned, so it keeps its own copy of the text. Loops
    // call this again for the same type and rely on the newest reply being the one served.
    void answer(int type, const std::string& valueText) {
        game->server()->registerHandler(
            type, [valueText](MessageContext&) { return ServerReply::withText(valueText); });
    }

    // A legion of the player (first, at the position given) and of
    // members - 1 others, with applicants applying.
    static std::string legionState(int position, int members, int applicants) {
        // The player is written unconditionally, so every later teammate can start with a comma.
        // legionState(5, 3, 1) lists pilot_01, mate_2 and mate_3, plus hopeful_1 as the one
        // applicant.
        std::string teammates = R"({"id":"pilot_01","name":"Captain","res":"image/jt_head/3.png"})";
        for (int i = 2; i <= members; ++i) {
            teammates += R"(,{"id":"mate_)" + std::to_string(i) + R"(","name":"Mate )" +
                         std::to_string(i) + R"(","res":"image/jt_head/2.png"})";
        }
        std::string applying;
        // This list may be empty, so the comma goes before each entry except the first. The
        // picture name climbs out of the image folder, which the twelve applicants case needs for
        // its check of the default head.
        for (int i = 1; i <= applicants; ++i) {
            applying += std::string(i > 1 ? "," : "") + R"({"id":"hopeful_)" + std::to_string(i) +
                        R"(","name":"Hopeful","res":"../../user.xml"})";
        }
        // The cases read these values back: the name, place 3 and total 40 from the labels, and
        // the legion id 7 as the objective of an approval request.
        return R"({"code":1,"state":2,"legion":{"id":7,"name":"Iron Wolves","icon":"image/jt_logo/1.png"},)"
               R"("guildName":"North","guildPlace":3,"totalPlace":40,"teammates":[)" +
               teammates + R"(],"ApplyFor":[)" + applying + R"(],"position":)" +
               std::to_string(position) + "}";
    }

    // Taps and waits until the reply of the type has been handled and the
    // screen takes input again.
    void tapForReply(engine::Node* node, int type) {
        ASSERT_NE(node, nullptr);
        // Counted before the tap, so that replies of this type from earlier steps cannot end the
        // wait: after two of them it waits for the third.
        const size_t before = game->server()->requests().ofType(type).size();
        ASSERT_TRUE(engine::testkit::tap(node));
        ASSERT_TRUE(game->waitForReplies(type, before + 1));
        game->advanceFrames(1);
        ASSERT_TRUE(waitForInput());
        game->advanceSeconds(0.5);
    }
    // A name that is not on screen gives null, which the first assertion of the other overload
    // reports.
    void tapForReply(const std::string& name, int type) { tapForReply(game->findNode(name), type); }

    // Opens the legion entry and waits for the screen it leads to.
    void openLegionEntry() {
        // A fatal assertion leaves only the function it stands in. Each level therefore checks the
        // one below, or a case would run on with no view open.
        ASSERT_NO_FATAL_FAILURE(tapForReply("btnFactory", RkMainUI::kLegionStateType));
    }

    // Null when no view is open and also when the open one is of another class, so a check against
    // null proves which screen came up.
    RkViewLegion* view() const { return dynamic_cast<RkViewLegion*>(home()->getCurrView()); }

    engine::ui::ScrollView* row(const char* name) const {
        return dynamic_cast<engine::ui::ScrollView*>(RkUILayout::findInChildByName(view(), name));
    }
    // Keeps the order of the container's children and leaves out those of other classes. The row
    // is used without a null check, so the view must be open.
    std::vector<RkWidgetLegionPeopleItem*> cells(const char* rowName) const {
        std::vector<RkWidgetLegionPeopleItem*> out;
        for (engine::Node* child : row(rowName)->innerContainer()->children()) {
            if (auto* cell = dynamic_cast<RkWidgetLegionPeopleItem*>(child)) out.push_back(cell);
        }
        return out;
    }
    // Searches inside the one cell, because the same button names occur in several cells. A
    // missing cell gives null, which tapForReply() turns into a failure.
    engine::Node* cellButton(const std::string& cell, const char* button) const {
        engine::Node* found = game->findNode(cell);
        return found ? RkUILayout::findInChildByName(found, button) : nullptr;
    }
    // Fetched anew on each call, since a reply can clear the record; it is null once the player
    // has left or dissolved the legion.
    static RkLegionData* record() { return RkUserData::getRkUserData()->legionData.get(); }
    // Keeps order and duplicates, so comparing with a list of ids also catches a person added
    // twice or in the wrong place.
    static std::vector<std::string> ids(const std::vector<RkLegionUserTemplate*>& people) {
        std::vector<std::string> out;
        for (RkLegionUserTemplate* person : people) out.push_back(person->id.get().text);
        return out;
    }
    // A missing node counts as not shown, the same as a hidden one.
    static bool shown(engine::Node* node) { return node && node->isVisible(); }

    // Loads the page the game opened last, as the player's browser would,
    // and closes the in-game page.
    int followPage() {
        // Returns the HTTP status, or 0 when no page was opened or no response came, so one
        // comparison with 200 covers each of these failures.
        const std::vector<std::string> pages = game->webPagesOpened();
        if (pages.empty()) return 0;
        const std::string base = game->server()->baseUrl();
        // The client is given host and port separately, so the base address is checked here and
        // then cut off, leaving the path and query.
        EXPECT_EQ(pages.back().compare(0, base.size(), base), 0) << pages.back();
        httplib::Client client("127.0.0.1", game->server()->port());
        httplib::Result result = client.Get(pages.back().substr(base.size()).c_str());
        RkWebView::closeWebView();
        game->advanceFrames(1);
        return result ? result->status : 0;
    }
    // Reads the server's account rather than the game's copy. The -1 for a missing value stays
    // distinct from the 0 stored after a legion is dissolved.
    int storedPosition() const {
        int position = -1;
        game->server()->withAccount(kPlayer, [&](PlayerAccount& account) {
            position = json_text::getInt(account.record, "legion", -1);
            return false;
        });
        return position;
    }
};

// The reply lists three members in each pass, but position 1 expects ten cells and the others
// five. The cells after the third are empty places, whose panel must be hidden.
TEST_F(RkLegionViewTest, CellsAndRemoveButtonsFollowThePosition) {
    struct Case {
        int position;
        int cells;
        std::vector<std::string> removable;
        bool exit;
        bool dissolve;
        bool approval;
    };
    const Case cases[] = {
        {5, 5, {"widgetL_2", "widgetL_3"}, false, true, true},
        {1, 10, {}, true, false, false},
        // Other positions get no action buttons at all.
        {3, 5, {}, false, false, true},
    };
    reachHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        answer(RkMainUI::kLegionStateType, legionState(c.position, 3, 0));
        ASSERT_NO_FATAL_FAILURE(openLegionEntry());
        ASSERT_NE(view(), nullptr);
        EXPECT_EQ(view()->position.get(), c.position);
        EXPECT_EQ(game->textOf("txtJTName"), "Iron Wolves");
        EXPECT_EQ(game->textOf("txtZCRanking"), "3");
        EXPECT_EQ(game->textOf("txtZCTotalRanking"), "40");
        std::vector<RkWidgetLegionPeopleItem*> members = cells("svPeople");
        ASSERT_EQ(members.size(), static_cast<size_t>(c.cells));
        // Names are collected in drawing order. At position 5 the result is widgetL_2 and
        // widgetL_3: the leader can remove both others but not the player's own cell.
        std::vector<std::string> removable;
        for (size_t i = 0; i < members.size(); ++i) {
            engine::Node* panel = RkUILayout::findInChildByName(members[i], "Panel_1");
            EXPECT_EQ(shown(panel), i < 3) << i;
            EXPECT_FALSE(shown(members[i]->okButton.get())) << i;
            // The remove button counts only if its panel shows as well, which rules out the empty
            // cells.
            if (shown(panel) && shown(members[i]->noButton.get()))
                removable.push_back(members[i]->name());
        }
        EXPECT_EQ(removable, c.removable);
        // The player's own cell carries no name and is matched by exact id.
        EXPECT_EQ(members[0]->name(), "");
        // One cell width and one gap along: 135 + 4 = 139.
        EXPECT_EQ(members[1]->position().x, 139.f);
        EXPECT_EQ(shown(game->findNode("btnExit")), c.exit);
        EXPECT_EQ(shown(game->findNode("btnDissolve")), c.dissolve);
        EXPECT_EQ(shown(game->findNode("btnSet")), c.dissolve);
        EXPECT_EQ(shown(game->findNode("panApproval")), c.approval);
        if (c.position == 1) {
            EXPECT_EQ(row("svPeople")->contentSize().height, 370.f);
        }
        // The next pass taps the legion entry on the home screen again, so the view must be closed
        // first.
        tapAndSettle("btnBack");
        EXPECT_EQ(home()->getCurrView(), nullptr);
        game->assertIdle();
    }
}

TEST_F(RkLegionViewTest, TwelveApplicantsMakeOneWideRow) {
    reachHome();
    answer(RkMainUI::kLegionStateType, legionState(5, 1, 12));
    ASSERT_NO_FATAL_FAILURE(openLegionEntry());
    ASSERT_NE(view(), nullptr);
    std::vector<RkWidgetLegionPeopleItem*> applicants = cells("svPeopleApply");
    ASSERT_EQ(applicants.size(), 12u);
    // Gaps lie only between cells: 12 * 135 + 11 * 4 = 1664. The last cell starts at 11 * 139 =
    // 1529 and ends at 1529 + 135 = 1664, exactly the width of the row.
    EXPECT_EQ(row("svPeopleApply")->innerContainerSize().width, 12 * 135.f + 11 * 4.f);
    EXPECT_EQ(applicants[11]->name(), "widgetA_12");
    EXPECT_EQ(applicants[11]->position().x, 11 * 139.f);
    // A picture name that would leave the assets shows the default head.
    auto* head = dynamic_cast<engine::ui::ImageView*>(
        RkUILayout::findInChildByName(applicants[0], "imgHead"));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->texturePath(), RkWidgetLegionPeopleItem::defaultHead());
    game->assertIdle();
}

// The button only chooses the sign that is sent, 1 for btnOK and 2 for btnNO; the ret of the reply
// settles what becomes of the applicant. So btnNO with ret 1 still expects hopeful_1 to join, and
// btnOK with ret 2 expects no new member. In all four rows the application is used up.
TEST_F(RkLegionViewTest, AnApprovalReplyDecidesByItsRet) {
    struct Case {
        const char* button;
        int ret;
        bool joins;
    };
    const Case cases[] = {
        {"btnOK", 1, true}, {"btnNO", 1, true}, {"btnOK", 2, false}, {"btnNO", 2, false}};
    reachHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " ret " + std::to_string(c.ret));
        answer(RkMainUI::kLegionStateType, legionState(5, 2, 2));
        answer(RkViewLegion::kApprovalType,
               R"({"code":1,"msg":"","ret":)" + std::to_string(c.ret) + "}");
        ASSERT_NO_FATAL_FAILURE(openLegionEntry());
        ASSERT_NO_FATAL_FAILURE(
            tapForReply(cellButton("widgetA_1", c.button), RkViewLegion::kApprovalType));
        // Requests pile up over the rows of the table, so the last one belongs to this tap.
        auto request = game->server()->requests().ofType(RkViewLegion::kApprovalType).back();
        rapidjson::Document msg;
        // The msg field is itself JSON text and needs a parse of its own.
        ASSERT_TRUE(json_text::parse(*request.field("msg"), msg));
        EXPECT_EQ(json_text::getString(msg, "user_id"), "hopeful_1");
        EXPECT_EQ(json_text::getInt(msg, "objective"), 7);
        // The default of -1 keeps a missing type from passing as the expected 0.
        EXPECT_EQ(json_text::getInt(msg, "type", -1), 0);
        EXPECT_EQ(json_text::getInt(msg, "sign"), std::string(c.button) == "btnOK" ? 1 : 2);
        std::vector<std::string> members = {"pilot_01", "mate_2"};
        // A new member goes to the end, which is why its cell is looked up as widgetL_3 below.
        if (c.joins) members.push_back("hopeful_1");
        EXPECT_EQ(ids(record()->getMembers()), members);
        EXPECT_EQ(ids(record()->getApplicants()), std::vector<std::string>{"hopeful_2"});
        if (c.joins) {
            // The person must point at the very legion object the record holds, not at one with
            // equal contents.
            EXPECT_EQ(record()->getMembers().back()->getLegion(), record()->getLegion());
            EXPECT_NE(game->findNode("widgetL_3"), nullptr);
        }
        // A handled reply must leave no applicant chosen, or a later reply could act on this one
        // again.
        EXPECT_EQ(view()->chosenApplicant.get(), nullptr);
        tapAndSettle("btnBack");
        game->assertIdle();
    }
}

// The requests are sent by calling the view directly. No cell has been tapped, so the replies
// arrive with nobody chosen, and even a ret of 1 must leave the record and the cells as they were.
TEST_F(RkLegionViewTest, RepliesWithNoChosenCellChangeNothing) {
    reachHome();
    answer(RkMainUI::kLegionStateType, legionState(5, 2, 2));
    answer(RkViewLegion::kApprovalType, R"({"code":1,"msg":"","ret":1})");
    answer(RkViewLegion::kReleaseUserType, R"({"code":1,"msg":"","ret":1})");
    ASSERT_NO_FATAL_FAILURE(openLegionEntry());
    view()->netApproval("hopeful_1", 1);
    ASSERT_TRUE(game->waitForReplies(RkViewLegion::kApprovalType));
    view()->netReleaseLegionUser("mate_2");
    ASSERT_TRUE(game->waitForReplies(RkViewLegion::kReleaseUserType));
    game->advanceFrames(1);
    EXPECT_EQ(ids(record()->getMembers()), (std::vector<std::string>{"pilot_01", "mate_2"}));
    EXPECT_EQ(record()->getApplicants().size(), 2u);
    // Still the five places of position 5, two of them filled.
    EXPECT_EQ(cells("svPeople").size(), 5u);
    EXPECT_FALSE(RkViewWaiting::isWaiting());
    game->assertIdle();
}

// A legion reply that lands while the view is open replaces the record's
// people; the cells still drawn name people who are gone from it.
TEST_F(RkLegionViewTest, ACellOfAReplacedRecordAnswersWithoutHarm) {
    reachHome();
    answer(RkMainUI::kLegionStateType, legionState(5, 2, 2));
    answer(RkViewLegion::kApprovalType, R"({"code":1,"msg":"","ret":1})");
    ASSERT_NO_FATAL_FAILURE(openLegionEntry());
    rapidjson::Document newer;
    ASSERT_TRUE(json_text::parse(legionState(5, 3, 1), newer));
    // Handed to the home screen directly, so the record changes while the cells of the older reply
    // are still drawn.
    home()->onNetCallGetUserLegionStateEvent(newer);
    // widgetA_2 stands for hopeful_2, whom the newer record, with hopeful_1 as its one applicant,
    // no longer has.
    ASSERT_NO_FATAL_FAILURE(
        tapForReply(cellButton("widgetA_2", "btnOK"), RkViewLegion::kApprovalType));
    auto request = game->server()->requests().ofType(RkViewLegion::kApprovalType).back();
    // The request still names the person the tapped cell was drawn for.
    EXPECT_NE(request.field("msg")->find("hopeful_2"), std::string::npos);
    // The newer record is drawn and keeps its people.
    EXPECT_EQ(ids(record()->getMembers()),
              (std::vector<std::string>{"pilot_01", "mate_2", "mate_3"}));
    EXPECT_EQ(ids(record()->getApplicants()), std::vector<std::string>{"hopeful_1"});
    // The newer record has three members and one applicant, so a third member cell and no second
    // applicant cell prove the rows were redrawn.
    EXPECT_NE(game->findNode("widgetL_3"), nullptr);
    EXPECT_EQ(game->findNode("widgetA_2"), nullptr);
    game->assertIdle();
}

TEST_F(RkLegionViewTest, LeavingOrDissolvingClosesTheViewAndDropsTheRecord) {
    struct Case {
        int position;
        const char* button;
        int type;
        int ret;
    };
    // Position 1 leaves and position 5 dissolves, each once with ret 1, which ends the membership,
    // and once with ret 0, which must change nothing.
    const Case cases[] = {{1, "btnExit", RkViewLegion::kExitType, 1},
                          {5, "btnDissolve", RkViewLegion::kDissolveType, 1},
                          {1, "btnExit", RkViewLegion::kExitType, 0},
                          {5, "btnDissolve", RkViewLegion::kDissolveType, 0}};
    reachHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " ret " + std::to_string(c.ret));
        answer(RkMainUI::kLegionStateType, legionState(c.position, 2, 0));
        answer(c.type, R"({"code":1,"msg":"","ret":)" + std::to_string(c.ret) + "}");
        ASSERT_NO_FATAL_FAILURE(openLegionEntry());
        RkUserData* user = RkUserData::getRkUserData();
        EXPECT_EQ(user->legion.get(), c.position);
        engine::RefPtr<RkEventRecorder<RkLegionData*>> recorder(
            new RkEventRecorder<RkLegionData*>());
        // Gives up the reference that came with new, leaving the RefPtr to keep the recorder alive
        // until the end of the pass.
        recorder->release();
        // Subscribed only after the view has opened, so the record set by opening it is not among
        // the events seen.
        RkEvent* subscription = user->legionData.event.addEvent(
            recorder.get(), &RkEventRecorder<RkLegionData*>::onEvent);
        const size_t notices = game->notices().size();
        ASSERT_NO_FATAL_FAILURE(tapForReply(c.button, c.type));
        // Must come before the recorder goes out of scope, as the subscription would otherwise
        // still point to it in the next pass.
        user->legionData.event.removeEvent(subscription);
        // Neither outcome shows the player a notice, not even the refusal.
        EXPECT_EQ(game->notices().size(), notices);
        if (c.ret == 1) {
            // Exactly one event, carrying null: the record is dropped once and not set again.
            EXPECT_EQ(recorder->seen, std::vector<RkLegionData*>{nullptr});
            EXPECT_EQ(user->legionData.get(), nullptr);
            EXPECT_EQ(user->legion.get(), 0);
            EXPECT_EQ(home()->getCurrView(), nullptr);
        } else {
            EXPECT_TRUE(recorder->seen.empty());
            EXPECT_NE(user->legionData.get(), nullptr);
            EXPECT_EQ(user->legion.get(), c.position);
            ASSERT_NE(view(), nullptr);
            // With ret 0 the view stays open and has to be closed by hand; with ret 1 it has
            // closed itself.
            tapAndSettle("btnBack");
        }
        game->assertIdle();
    }
}

// No reply is fixed here, so the server's own data answers from start to end. The player has no
// legion at first, which brings up the dialog instead of the view.
TEST_F(RkLegionViewTest, TheCreatePageMakesALegionTheLeaderRuns) {
    reachHome();
    ASSERT_NO_FATAL_FAILURE(openLegionEntry());
    ASSERT_NE(game->findNode("DialogByLegion"), nullptr);
    EXPECT_EQ(game->textOf("txtDesc"), kNewLegionText);
    tapAndSettle("btnCreate");
    EXPECT_EQ(RkDialogBase::getCurrDialog(), nullptr);
    ASSERT_EQ(game->webPagesOpened().size(), 1u);
    EXPECT_NE(game->webPagesOpened()[0].find("type=2001"), std::string::npos);
    // Loading the page is what makes the legion: the stored position is 5 straight afterwards.
    EXPECT_EQ(followPage(), 200);
    EXPECT_EQ(storedPosition(), 5);

    // The game learns of the new legion by asking again, so the entry is opened a second time.
    ASSERT_NO_FATAL_FAILURE(openLegionEntry());
    ASSERT_NE(view(), nullptr);
    EXPECT_EQ(view()->position.get(), 5);
    EXPECT_EQ(RkUserData::getRkUserData()->legion.get(), 5);
    EXPECT_EQ(game->textOf("txtJTName"), "Captain's Legion");
    ASSERT_EQ(record()->getApplicants().size(), 2u);
    // Copied now, because answering the application takes the person out of the record and the id
    // is needed again further down.
    const std::string second = record()->getApplicants()[1]->id.get().text;

    ASSERT_NO_FATAL_FAILURE(
        tapForReply(cellButton("widgetA_1", "btnOK"), RkViewLegion::kApprovalType));
    ASSERT_EQ(record()->getMembers().size(), 2u);
    const std::string accepted = record()->getMembers()[1]->id.get().text;
    // The one left is now first in its row.
    ASSERT_NO_FATAL_FAILURE(
        tapForReply(cellButton("widgetA_1", "btnNO"), RkViewLegion::kApprovalType));
    EXPECT_EQ(ids(record()->getMembers()), (std::vector<std::string>{kPlayer, accepted}));
    EXPECT_TRUE(record()->getApplicants().empty());

    // Answering the same application again is refused and changes nothing.
    const size_t notices = game->notices().size();
    view()->netApproval(second, 1);
    // The third approval reply, after those to btnOK and btnNO above.
    ASSERT_TRUE(game->waitForReplies(RkViewLegion::kApprovalType, 3));
    game->advanceFrames(1);
    ASSERT_EQ(game->notices().size(), notices + 1);
    EXPECT_EQ(game->notices().back(), "That player has not applied to your legion.");
    // So is removing someone of another legion.
    view()->netReleaseLegionUser("wolf_scout");
    ASSERT_TRUE(game->waitForReplies(RkViewLegion::kReleaseUserType));
    game->advanceFrames(1);
    EXPECT_EQ(game->notices().back(), "That player is not a member of your legion.");
    EXPECT_EQ(ids(record()->getMembers()), (std::vector<std::string>{kPlayer, accepted}));

    // The accepted applicant is a real member, so this removal succeeds where the one before was
    // refused.
    ASSERT_NO_FATAL_FAILURE(
        tapForReply(cellButton("widgetL_2", "btnNO"), RkViewLegion::kReleaseUserType));
    EXPECT_EQ(ids(record()->getMembers()), std::vector<std::string>{kPlayer});
    EXPECT_EQ(game->findNode("widgetL_2"), nullptr);

    ASSERT_NO_FATAL_FAILURE(tapForReply("btnDissolve", RkViewLegion::kDissolveType));
    EXPECT_EQ(home()->getCurrView(), nullptr);
    EXPECT_EQ(RkUserData::getRkUserData()->legion.get(), 0);
    EXPECT_EQ(storedPosition(), 0);
    game->assertIdle();
}

// Applying does not make the player a member: opening the entry afterwards shows a notice and no
// view.
TEST_F(RkLegionViewTest, TheJoinPageFilesAnApplication) {
    reachHome();
    ASSERT_NO_FATAL_FAILURE(openLegionEntry());
    tapAndSettle("btnAdd");
    ASSERT_EQ(game->webPagesOpened().size(), 1u);
    EXPECT_NE(game->webPagesOpened()[0].find("type=2002"), std::string::npos);
    EXPECT_EQ(followPage(), 200);
    ASSERT_NO_FATAL_FAILURE(openLegionEntry());
    EXPECT_EQ(home()->getCurrView(), nullptr);
    EXPECT_EQ(game->notices().back(), kApprovalText);
    // The dialog's close button only closes it.
    game->server()->registerHandler(RkMainUI::kLegionStateType, [](MessageContext&) {
        // State 0 brings the dialog back although the application has already been filed.
        return ServerReply::withText(R"({"code":1,"state":0})");
    });
    ASSERT_NO_FATAL_FAILURE(openLegionEntry());
    tapAndSettle("btnClose");
    EXPECT_EQ(RkDialogBase::getCurrDialog(), nullptr);
    // The one page counted is the join page from before, so closing opened none.
    EXPECT_EQ(game->webPagesOpened().size(), 1u);
    game->assertIdle();
}

}  // namespace

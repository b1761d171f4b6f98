#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include <rapidjson/document.h>
#include <tinyxml2.h>

#include "engine/TempDir.h"
#include "server/JsonText.h"
#include "tests/support/RkScriptedServer.h"

namespace fs = std::filesystem;

namespace {

// The headless program beside this test binary's build directory.
std::string programPath() {
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "rk_headless")
        .string();
}

// The script steps of the built-in first session up to the home screen.
std::string registrationSteps(const std::string& name) {
    return "wait-for txtInputUsername\n"
           "type txtInputUsername " +
           name +
           "\n"
           "type txtInputPassword secret_01\n"
           "tap btnRegister\n"
           "wait-reply 160002\n"
           "wait-for txtInputName\n"
           "wait 1\n"
           "tap btnRegetNickname\n"
           "wait-reply 300046\n"
           "tap btnResetNickname\n"
           "wait-reply 300044\n"
           "wait-scene RkHomeScene\n";
}

// One run of the program with its own writable directory.
class RkHeadlessProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_dir.ok());
        ASSERT_TRUE(fs::exists(programPath())) << programPath() << " is not built";
    }

    // Runs the program with args; stdout and stderr are kept apart. The
    // tutorial is off unless a test turns it on.
    int run(const std::string& args) { return runAs(programPath(), args); }
    // The same for a program at another path, from another working
    // directory when one is given.
    int runAs(const std::string& program, const std::string& args,
              const std::string& workingDir = std::string()) {
        const std::string command = (workingDir.empty() ? "" : "cd " + workingDir + " && ") +
                                    program + (_tutorial ? "" : " --no-tutorial") + " " + args +
                                    " >" + _dir.path() + "out.txt 2>" + _dir.path() + "err.txt";
        int status = std::system(command.c_str());
        out = _dir.read("out.txt");
        err = _dir.read("err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string state() const { return _dir.path() + "state"; }
    // Runs a shipped session against a fresh server and finds the steps in
    // the trace in their order.
    void runSessionThrough(const std::string& session, std::initializer_list<const char*> steps) {
        const std::string script =
            std::string(RK_SOURCE_DIR) + "/scripts/sessions/" + session + ".txt";
        ASSERT_EQ(run("--state " + state() + " --script " + script), 0) << out << err;
        size_t at = 0;
        for (const char* step : steps) {
            at = out.find(step, at);
            ASSERT_NE(at, std::string::npos) << step << "\n" << out;
        }
    }
    // The saved player file's PVP record holds the first stand-in
    // opponent's layout of the first map.
    void expectFalconsLayoutSaved() const {
        const std::string saved = _dir.read("state/user.xml");
        const size_t pvp = saved.find("<pvp>");
        ASSERT_NE(pvp, std::string::npos);
        for (const char* unit :
             {"name=\"Li Ming\"", "name=\"Ridge Riflemen\"", "type=\"4\"", "point=\"1800,1000\""}) {
            EXPECT_NE(saved.find(unit, pvp), std::string::npos) << unit;
        }
    }
    std::string writeScript(const std::string& text, const std::string& name = "script") const {
        EXPECT_TRUE(_dir.write(name + ".txt", text));
        return _dir.path() + name + ".txt";
    }

    // The tutorial tests turn it on.
    bool _tutorial = false;
    engine::TempDir _dir{"rk-e2e-"};
    std::string out;
    std::string err;
};

TEST_F(RkHeadlessProgramTest, BuiltInSessionReachesHomeAndQuitsThroughTheExitDialog) {
    ASSERT_EQ(run("--state " + state()), 0) << out << err;
    for (const char* step :
         {"scene RkNormalScene", "open LayerLogo.csb (RkViewLogo)", "request 200001 xmlsafedata.do",
          "scene RkStartScene", "request 160002 register.do id=pilot", "reply 160002",
          "reply 300046", "\"icon\":\"3.png\"", "reply 300044", "scene RkHomeScene",
          "building Headquarters (Lv1)", "request 210001 send.do", "scene RkBattleScene",
          "open LayerViewBattleResult.csb", "reply 210002", "battle lost BATTLE_01_01",
          "open LayerDialogByExit.csb", "saved ", "done"}) {
        EXPECT_NE(out.find(step), std::string::npos) << step << "\n" << out;
    }
    // Without the tutorial every squad goes into the battle.
    EXPECT_NE(out.find("\"soldiers\":\"Group 1,Group 2,Group 3,\""), std::string::npos) << out;
    EXPECT_EQ(out.find("tutorial"), std::string::npos) << out;
    EXPECT_EQ(out.find("] story "), std::string::npos) << out;
    EXPECT_EQ(out.find("request 150003"), std::string::npos) << out;
    // Nothing secret in the trace.
    EXPECT_EQ(out.find("pwd="), std::string::npos);
    EXPECT_EQ(out.find("sign="), std::string::npos);
    EXPECT_NE(out.find("(10 characters, hidden)"), std::string::npos);
    EXPECT_TRUE(err.empty()) << err;

    // The session ticked "remember": the entry is sealed, its key the user's only.
    EXPECT_TRUE(fs::exists(state() + "/user.xml"));
    const std::string store = _dir.read("state/keyvalue.store");
    EXPECT_NE(store.find("userName=pilot"), std::string::npos) << store;
    EXPECT_NE(store.find("password=v1:"), std::string::npos) << store;
    struct stat st {};
    ASSERT_EQ(::stat((state() + "/login.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The built-in first session of a new player follows the tutorial of the
// sample data into the first battle and back home; the stand-in keeps
// every step and story reported, and the next login of the account starts
// after them.
TEST_F(RkHeadlessProgramTest, BuiltInSessionFollowsTheTutorialAndALaterLoginStartsAfterIt) {
    _tutorial = true;
    const std::string accounts = _dir.path() + "accounts";
    ASSERT_EQ(run("--state " + state() + " --server-state " + accounts), 0) << out << err;
    size_t at = 0;
    for (const char* step : {"scene RkHomeScene",
                             "tutorial step 1 done",
                             "tutorial step 2 points at MainUI/btnBattle",
                             "> tap-pointer",
                             "request 150003 send.do msg={\"lock_id\":2}",
                             "tutorial step 2 done",
                             "story 1001",
                             "request 150003 send.do msg={\"lock_id\":1001}",
                             "tutorial step 3 points at ViewFightModeSelect/battle/btnStart",
                             "tutorial step 3 done",
                             "tutorial step 4 points at Battle/widgetBattle_BATTLE_01_01/btnStart",
                             "tutorial step 4 done",
                             "tutorial step 5 points at Battle/widgetSoldier_Group 1/btnTouch",
                             "tutorial step 5 done",
                             "tutorial step 6 points at Battle/btnStartFighting",
                             "request 210001 send.do msg={\"battle_group\":\"BATTLE_GROUP_01\","
                             "\"battle_name\":\"BATTLE_01_01\",\"battle_type\":\"battles\","
                             "\"soldiers\":\"Group 1\"",
                             "tutorial step 6 done",
                             "story 1002",
                             "scene RkBattleScene",
                             "request 150003 send.do msg={\"lock_id\":1002}",
                             "> tap btnAllPlayed",
                             "battle lost BATTLE_01_01",
                             "scene RkHomeScene",
                             "open LayerDialogByExit.csb",
                             "saved ",
                             "done"}) {
        const size_t found = out.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << "\n" << out;
        at = found;
    }
    EXPECT_TRUE(err.empty()) << err;

    rapidjson::Document stored;
    for (const auto& entry : fs::directory_iterator(accounts)) {
        if (entry.path().filename().string().rfind("player_", 0) == 0) {
            ASSERT_TRUE(json_text::parseObjectFile(entry.path().string(), stored));
        }
    }
    ASSERT_TRUE(stored.IsObject() && stored.HasMember("record"));
    EXPECT_EQ(json_text::write(stored["record"]["inductions"]),
              R"([{"lock_id":2,"state":1},{"lock_id":1001,"state":1},{"lock_id":3,"state":1},)"
              R"({"lock_id":4,"state":1},{"lock_id":5,"state":1},{"lock_id":6,"state":1},)"
              R"({"lock_id":1002,"state":1}])");

    // The remembered account logs in again and opens the fight-mode page:
    // no step and no story plays again.
    const std::string again = writeScript(
        "wait-for btnLogin\n"
        "tap btnLogin\n"
        "wait-reply 160001\n"
        "wait-scene RkHomeScene\n"
        "wait 2\n"
        "tap btnBattle\n"
        "wait 2\n"
        "back\n"
        "tap DialogByExit/btnClose\n"
        "wait-quit\n");
    ASSERT_EQ(run("--state " + state() + " --server-state " + accounts + " --script " + again), 0)
        << out << err;
    EXPECT_NE(out.find("open LayerViewFightModeSelect.csb"), std::string::npos) << out;
    EXPECT_EQ(out.find("tutorial step"), std::string::npos) << out;
    EXPECT_EQ(out.find("] story "), std::string::npos) << out;
    EXPECT_EQ(out.find("request 150003"), std::string::npos) << out;
}

// Against a server that keeps its accounts, the next start logs in with the
// remembered name and password without typing either.
TEST_F(RkHeadlessProgramTest, NextStartLogsInWithTheRememberedAccount) {
    const std::string script = writeScript(
        "wait-for btnLogin\n"
        "tap btnLogin\n"
        "wait-reply 160001\n"
        "wait-scene RkHomeScene\n"
        "report\n"
        "back\n"
        "tap DialogByExit/btnClose\n"
        "wait-quit\n");
    const std::string accounts = " --server-state " + _dir.path() + "accounts";
    ASSERT_EQ(run("--state " + state() + accounts), 0) << out << err;
    const size_t at = out.find("register.do id=");
    ASSERT_NE(at, std::string::npos) << out;
    const std::string name = out.substr(at + 15, out.find('\n', at) - at - 15);

    ASSERT_EQ(run("--state " + state() + accounts + " --script " + script), 0) << out << err;
    EXPECT_NE(out.find("request 160001 login.do id=" + name), std::string::npos) << out;
    EXPECT_NE(out.find("player " + name), std::string::npos) << out;
    EXPECT_EQ(out.find("register.do"), std::string::npos) << out;
}

// The shipped legion session: the create page followed as a browser would,
// the legion run and dissolved, and the record saved without a legion.
TEST_F(RkHeadlessProgramTest, LegionSessionMakesRunsAndDissolvesALegion) {
    const std::string script = std::string(RK_SOURCE_DIR) + "/scripts/sessions/legion.txt";
    ASSERT_EQ(run("--state " + state() + " --script " + script), 0) << out << err;
    size_t at = 0;
    for (const char* step :
         {"open LayerDialogByLegion.csb (RkDialogByLegion)", "page 2001 Create a legion",
          "page 2001 loaded: 200 \"Create a legion\"", "request 2001 UIHelpServlet\n",
          "reply 300021", "\"sign\":1", "reply 300028", "\"sign\":2", "reply 300028",
          "request 300027", "reply 300027", "reply 300025", "saved "}) {
        at = out.find(step, at);
        ASSERT_NE(at, std::string::npos) << step << "\n" << out;
    }
    // The page address carries the session's signing value: never shown.
    EXPECT_EQ(out.find("UIHelpServlet?"), std::string::npos) << out;
    EXPECT_EQ(out.find("\"sign\":\""), std::string::npos) << out;
    EXPECT_NE(_dir.read("state/user.xml").find("legion=\"0\""), std::string::npos);
    EXPECT_TRUE(err.empty()) << err;
}

// The shipped league session: the war zone's first opponent and its first
// map, whose layout lands in the saved player file's PVP record.
TEST_F(RkHeadlessProgramTest, LeagueSessionCopiesTheOpponentsLayoutIntoThePlayerFile) {
    runSessionThrough("league",
                      {"open LayerViewFightModeSelect.csb (RkViewFightModeSelect)", "reply 300008",
                       "request 300009 send.do msg={\"guild_id\":1,\"season_id\":0}",
                       "request 300011 send.do msg={\"user_id\":\"rival_falcon\"}", "reply 300011",
                       "request 230002 send.do msg={\"map_id\":1,\"youUser_id\":\"rival_falcon\"}",
                       "reply 230002", "saved "});
    if (HasFatalFailure()) return;
    expectFalconsLayoutSaved();
    EXPECT_TRUE(err.empty()) << err;
}

// The shipped PVP session: the opponent's layout copied, the fight on its
// map played to its end (the defence outlasts the map's time), reported with
// 300029 and counted on the map card once home again.
TEST_F(RkHeadlessProgramTest, PvpSessionFightsTheOpponentsLayoutToItsResult) {
    runSessionThrough(
        "pvp", {"request 230002 send.do msg={\"map_id\":1,\"youUser_id\":\"rival_falcon\"}",
                "reply 230002", "scene RkBattleScene", "notice \"Group 3 is deployed\"",
                "request 300029 send.do msg={\"id\":0,\"integral\":0,\"map_id\":1,\"outcome\":0,"
                "\"type\":1,\"rival\":\"rival_falcon\",\"user_id\":\"pvp_pilot1\"}",
                "reply 300029", "scene RkHomeScene", "request 300012 send.do msg={\"map_id\":1,",
                "expect widgetMap_1/txtFailCount \"1\"", "saved "});
    if (HasFatalFailure()) return;
    EXPECT_NE(out.find("open LayerViewBattleResult.csb (RkViewBattleResult)"), std::string::npos)
        << out;
    // One tap, one fight, one report.
    EXPECT_EQ(out.find("request 300029", out.find("request 300029") + 1), std::string::npos) << out;
    expectFalconsLayoutSaved();
    EXPECT_TRUE(err.empty()) << err;
}

// The shipped editor session: the own maps, the editor on the first map
// asking for the saved layout, a save refused for want of the flag, then a
// fort, the flag and a squad placed, the fort turned, and saved with its
// facing, which leads home, and placed again when the map is opened once
// more.
TEST_F(RkHeadlessProgramTest, EditorSessionSavesAFortTheFlagAndASquadFromTheOwnMaps) {
    const std::string script = std::string(RK_SOURCE_DIR) + "/scripts/sessions/editor.txt";
    ASSERT_EQ(run("--state " + state() + " --script " + script), 0) << out << err;
    size_t at = 0;
    for (const char* step :
         {"request 300041 send.do msg={}", "reply 300041",
          "request 230002 send.do msg={\"map_id\":1,\"youUser_id\":\"editor_pilot1\"}",
          "scene RkPVPEdtiorScene", "notice \"Place every flag of this map before saving\"",
          "request 230001 send.do msg={\"battle_id\":1,\"soldiers\":[{\"point\":\"",
          "\"name\":\"Group 1\"}],\"remove_supers\":[],\"supers\":[],\"tanks\":[],"
          "\"bunker\":[{\"point\":\"1600,1000\",\"name\":\"3\"}]",
          "reply 230001", "scene RkHomeScene",
          "request 230002 send.do msg={\"map_id\":1,\"youUser_id\":\"editor_pilot1\"}",
          "expect widgetFort/txtCount \"1\"", "scene RkHomeScene", "saved "}) {
        at = out.find(step, at);
        ASSERT_NE(at, std::string::npos) << step << "\n" << out;
    }
    EXPECT_EQ(out.find("request 230001", out.find("request 230001") + 1), std::string::npos) << out;
    EXPECT_TRUE(err.empty()) << err;
}

// follow-page loads only what the game opened on its own web server.
TEST_F(RkHeadlessProgramTest, FollowPageNeedsAnOpenedPage) {
    EXPECT_EQ(run("--timeout 2 --script " + writeScript("follow-page\n")), 1) << out << err;
    EXPECT_NE(err.find(":1: no web page has been opened"), std::string::npos) << err;
}

// A new player opens the staff department from the map, picks a second
// skill and leaves.
TEST_F(RkHeadlessProgramTest, ScriptedStaffDepartmentShowsTheChosenSkill) {
    const std::string script = writeScript(registrationSteps("staff_pilot") +
                                           "tap btnBuildSkill\n"
                                           "wait-for StaffDept/panRightContainer\n"
                                           "expect StaffDept/bmFontSkillName \"Skill 01\"\n"
                                           "tap widgetSkill_SKILL_06\n"
                                           "expect StaffDept/bmFontSkillName \"Skill 06\"\n"
                                           "tap btnBack\n"
                                           "back\n"
                                           "tap DialogByExit/btnClose\n"
                                           "wait-quit\n");
    ASSERT_EQ(run("--state " + state() + " --script " + script), 0) << out << err;
    EXPECT_NE(out.find("open LayerViewStaffDept.csb (RkViewStaffDept)"), std::string::npos) << out;
    EXPECT_NE(out.find("> expect StaffDept/bmFontSkillName \"Skill 06\""), std::string::npos)
        << out;
    EXPECT_TRUE(err.empty()) << err;
}

// The rewards road of the README: today's sign-in, the claimable
// achievement and the sample gift code, each answered by the stand-in, and
// the saved player file agrees with the stored record.
TEST_F(RkHeadlessProgramTest, TheRewardsScriptSignsInClaimsAndRedeems) {
    const std::string script = writeScript(
        "wait-for txtInputUsername\n"
        "type txtInputUsername pilot500\n"
        "type txtInputPassword secret500\n"
        "tap btnRegister\n"
        "wait-for txtInputName\n"
        "wait 1\n"
        "type txtInputName Kestrel\n"
        "tap btnResetNickname\n"
        "wait-scene RkHomeScene\n"
        "wait 2\n"
        "tap btnSign\n"
        "wait-for DialogSignIn\n"
        "wait 1\n"
        "tap widgetSignIn_101/btnSignIn\n"
        "wait-reply 150001\n"
        "tap DialogSignIn/btnClose\n"
        "wait 1\n"
        "tap btnBuildHostory\n"
        "wait-for ViewAchievement\n"
        "wait 1\n"
        "tap widgetAchie_ACHIE_BATTLE_RECRUIT/btnGet\n"
        "wait-reply 140001\n"
        "expect-notice Award claimed\n"
        "wait 4\n"
        "tap btnBack\n"
        "wait 1\n"
        "tap btnGift\n"
        "wait-for DialogPrivilegeGift\n"
        "wait 1\n"
        "tap DialogPrivilegeGift/btnActivity\n"
        "wait 1\n"
        "type txtInputKey WELCOME2027\n"
        "tap giftCode/btnGet\n"
        "wait-reply 140002\n"
        "expect-notice Award claimed\n"
        "tap DialogPrivilegeGift/btnClose\n"
        "wait 1\n"
        "report\n"
        "back\n"
        "tap DialogByExit/btnClose\n"
        "wait-quit\n");
    const std::string accounts = _dir.path() + "accounts";
    ASSERT_EQ(run("--state " + state() + " --server-state " + accounts + " --script " + script), 0)
        << out << err;
    for (const char* step :
         {"request 150001", "reply 150001", "request 140001 send.do msg={\"bagId\":201}",
          "reply 140001", "request 140002 send.do msg={\"CDK\":\"WELCOME2027\"}", "reply 140002",
          "notice \"Award claimed\"", "oil 3700/5000", "money 525", "done"}) {
        EXPECT_NE(out.find(step), std::string::npos) << step << "\n" << out;
    }
    tinyxml2::XMLDocument saved;
    ASSERT_EQ(saved.LoadFile((state() + "/user.xml").c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* user = saved.RootElement()->FirstChildElement("user");
    ASSERT_NE(user, nullptr);
    rapidjson::Document stored;
    for (const auto& entry : fs::directory_iterator(accounts)) {
        if (entry.path().filename().string().rfind("player_", 0) == 0) {
            ASSERT_TRUE(json_text::parseObjectFile(entry.path().string(), stored));
        }
    }
    ASSERT_TRUE(stored.IsObject() && stored.HasMember("record"));
    EXPECT_EQ(user->IntAttribute("diamond"), 525);
    EXPECT_EQ(user->IntAttribute("curr_oil"), 3700);
    EXPECT_EQ(json_text::getInt(stored["record"], "diamond"), 525);
    EXPECT_EQ(json_text::getInt(stored["record"], "curr_oil"), 3700);
}

TEST_F(RkHeadlessProgramTest, ScriptedWrongNameShowsTheNoticeAndAMissingNodeBreaksTheRoad) {
    const std::string script = writeScript(
        "wait-for btnLogin\n"
        "type txtInputUsername abc-def\n"
        "type txtInputPassword secret_01\n"
        "tap btnLogin\n"
        "expect-notice \"User names have 6 to 15 letters, digits or underscores\"\n"
        "expect txtInputUsername abc-def\n"
        "tap btnNowhere\n");
    EXPECT_EQ(run("--timeout 2 --script " + script), 1) << out << err;
    EXPECT_NE(out.find("notice \"User names have 6 to 15 letters"), std::string::npos) << out;
    EXPECT_EQ(out.find("request 160001"), std::string::npos) << out;
    EXPECT_NE(err.find(":7: tap btnNowhere"), std::string::npos) << err;
    EXPECT_NE(err.find("no visible node"), std::string::npos) << err;
}

// A password typed before its field is up, and a failed expectation on the
// password field, keep the password out of the trace and the error alike.
TEST_F(RkHeadlessProgramTest, PasswordStaysOutOfTraceAndErrors) {
    const std::string script = writeScript(
        "type txtInputPassword secret_01\n"
        "expect txtInputPassword other_02\n");
    EXPECT_EQ(run("--timeout 2 --script " + script), 1) << out << err;
    EXPECT_NE(out.find("> type txtInputPassword (9 characters, hidden)"), std::string::npos) << out;
    EXPECT_NE(out.find("> expect txtInputPassword (hidden text)"), std::string::npos) << out;
    EXPECT_NE(err.find(":2: expect txtInputPassword"), std::string::npos) << err;
    for (const std::string& text : {out, err}) {
        EXPECT_EQ(text.find("secret_01"), std::string::npos) << text;
        EXPECT_EQ(text.find("other_02"), std::string::npos) << text;
    }
}

TEST_F(RkHeadlessProgramTest, UnreachableServerBreaksTheRoadWithAClearMessage) {
    // A port nothing listens on: the first request gets no answer.
    EXPECT_EQ(run("--timeout 10 --server http://127.0.0.1:1"), 1) << out << err;
    EXPECT_NE(err.find("got no answer from the server"), std::string::npos) << err;
    EXPECT_NE(out.find("open LayerDialogReconnection.csb"), std::string::npos) << out;
}

// A reply that nothing asked for never comes: the wait ends at the game-time
// limit, long before the wall-clock one, and says what it waited for.
TEST_F(RkHeadlessProgramTest, AWaitForWhatNeverComesEndsAtTheGameTimeLimit) {
    const std::string script = writeScript(
        "wait-for btnLogin\n"
        "wait-reply 160001\n");
    EXPECT_EQ(run("--timeout 120 --game-timeout 30 --script " + script), 1) << out << err;
    EXPECT_NE(err.find(":2: wait for a reply 160001: not within 30 s of game time"),
              std::string::npos)
        << err;
}

// A tap that sends a request and the wait for its answer share one limit:
// the step of the tap ends when the answer is late, and the road breaks
// there instead of waiting a second full limit on the next line.
TEST_F(RkHeadlessProgramTest, ATapWhoseRequestIsNotAnsweredEndsWithinTheLimit) {
    RkScriptedServer server;
    server.reply("{\"code\":1,\"type\":200001,\"value\":[]}");
    server.holdReplies("login.do", std::chrono::milliseconds(3000));
    const std::string script = writeScript(
        "wait-for btnLogin\n"
        "type txtInputUsername pilot_0042\n"
        "type txtInputPassword secret_42\n"
        "tap btnLogin\n"
        "wait-reply 160001\n");
    EXPECT_EQ(run("--timeout 1 --server " + server.baseUrl() + " --script " + script), 1)
        << out << err;
    EXPECT_NE(err.find(":4: tap btnLogin: no reply came within 1 s of wall-clock time"),
              std::string::npos)
        << err;
}

// The shop session of the README: the oil bought and the money paid for
// show in the saved file.
TEST_F(RkHeadlessProgramTest, ShopSessionBuysGoodsAndMoneyAndSavesTheNewMoney) {
    ASSERT_EQ(runAs(programPath(), "--state " + state() + " --script scripts/sessions/shop.txt",
                    RK_SOURCE_DIR),
              0)
        << out << err;
    for (const char* step :
         {"request 220001 send.do msg={\"id\":1}", "notice \"Bought\"", "request 300064",
          "> pay-answer success", "payment asked for PAY_MONEY_300", "payment answered success",
          "\"type\":2", "notice \"Pay Money 300\"", "money 792", "done"}) {
        EXPECT_NE(out.find(step), std::string::npos) << step << "\n" << out;
    }
    const std::string saved = _dir.read("state/user.xml");
    EXPECT_NE(saved.find("diamond=\"792\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("curr_oil=\"3500\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("pay_times=\"1\""), std::string::npos) << saved;
}

// Against another server nothing here can confirm a payment.
TEST_F(RkHeadlessProgramTest, APaymentAnswerNeedsTheInProcessServer) {
    RkScriptedServer server;
    server.reply("{\"code\":1,\"type\":200001,\"value\":[]}");
    const std::string script = writeScript("wait-for btnLogin\npay-answer success\n");
    EXPECT_EQ(run("--timeout 5 --server " + server.baseUrl() + " --script " + script), 1)
        << out << err;
    EXPECT_NE(err.find(":2: pay-answer needs the in-process stand-in server"), std::string::npos)
        << err;
}

// Nothing is found through paths of the build machine: the sample data is
// looked for beside the program or the working directory.
TEST_F(RkHeadlessProgramTest, SampleDataIsFoundNearTheProgramOrSaysWhereItLooked) {
    EXPECT_EQ(runAs(programPath(), "--state " + state(), RK_SOURCE_DIR), 0) << out << err;
    EXPECT_NE(out.find("(in-process stand-in, data files res/xml)"), std::string::npos) << out;

    // The same program elsewhere, with no res/ near it or its working
    // directory, says where it looked.
    const std::string alone = _dir.path() + "alone/";
    fs::create_directories(alone + "bin");
    std::error_code linked;
    fs::create_hard_link(programPath(), alone + "bin/rk_headless", linked);
    if (linked) fs::copy_file(programPath(), alone + "bin/rk_headless");
    EXPECT_EQ(runAs(alone + "bin/rk_headless", "", alone), 2) << out << err;
    EXPECT_NE(
        err.find("no res/xml found (looked at " + alone + "bin/res/xml, " + alone + "res/xml"),
        std::string::npos)
        << err;
    EXPECT_NE(err.find("give --res DIR"), std::string::npos) << err;
}

TEST_F(RkHeadlessProgramTest, BadOptionsAndScriptsAreRefusedBeforeAnythingRuns) {
    struct Case {
        std::string args;
        const char* message;
    };
    const Case cases[] = {
        {"--frobnicate", "usage: rk_headless"},
        {"--timeout zero", "bad timeout"},
        {"--timeout nan", "bad timeout"},
        {"--timeout inf", "bad timeout"},
        {"--timeout -1", "bad timeout"},
        {"--game-timeout nan", "bad game timeout"},
        {"--game-timeout 0", "bad game timeout"},
        {"--script " + _dir.path() + "missing.txt", "cannot read the script"},
        {"--script " + _dir.path(), "is not a regular file"},
        {"--script /dev/zero", "/dev/zero is not a regular file"},
        {"--script " + writeScript(std::string(2u << 20, '#'), "huge"), "is longer than"},
        {"--script " + writeScript("tap\n", "a"), "tap takes one word"},
        {"--script " + writeScript("wait soon\n", "b"), "wait needs seconds"},
        {"--script " + writeScript("jump btnLogin\n", "c"), ":1: unknown action \"jump\""},
        {"--script " + writeScript("pay-answer maybe\n", "d"),
         ":1: pay-answer takes success, failure or unconfirmed"},
        {"--script " + writeScript("# comment\nwait 1\nno-tutorial\n", "e"),
         ":3: no-tutorial comes before every other action"},
        {"--script " + writeScript("no-tutorial now\n", "f"), ":1: no-tutorial takes nothing"},
        {"--script " + writeScript("tap btnLogin 600,\n", "g"),
         ":1: tap takes a path and an optional X,Y, not \"600,\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(run(c.args), 2);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(out.find("scene "), std::string::npos) << out;
    }
}

}  // namespace

namespace {

// New players of the in-process server start from the given record, and
// the report lists their heroes, squads and weapon stock.
TEST_F(RkHeadlessProgramTest, PlayerTemplateStartsNewPlayersFromTheGivenRecord) {
    const std::string veteran =
        std::string(RK_SOURCE_DIR) + "/server/fixtures/veteran_template.json";
    ASSERT_EQ(run("--state " + state() + " --player-template " + veteran), 0) << out << err;
    for (const char* line :
         {"medals 200",
          "hero Zhang (SUPER_zhang_1001) Lv1/3  HP 320/320  WEAPON_thompson  skills "
          "SKILL_05 Lv1, SKILL_12 Lv1",
          "hero Li (SUPER_li_1002) Lv1/1  HP 150/360  WEAPON_garand",
          "squad Group 1 "
          "(SOLDIER_assault) men 2/5  "
          "WEAPON_garand  skills "
          "SKILL_02 Lv1, SKILL_24 Lv1",
          "stock WEAPON_thompson 2, WEAPON_garand 10, WEAPON_bazooka 3"}) {
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    }

    EXPECT_EQ(run("--server http://127.0.0.1:1 --player-template " + veteran), 2) << out << err;
    EXPECT_NE(err.find("--player-template needs the in-process server"), std::string::npos) << err;
    EXPECT_EQ(run("--state " + state() + "2 --player-template " + _dir.path() + "missing.json"), 2)
        << out << err;
}

}  // namespace

namespace {

// The shipped political session: a take, a Garand for the first hero, three
// Thompsons bought and one sold.
TEST_F(RkHeadlessProgramTest, PoliticalSessionTakesAHeroEquipsItAndTradesWeapons) {
    ASSERT_EQ(
        runAs(programPath(), "--state " + state() + " --script scripts/sessions/political.txt",
              RK_SOURCE_DIR),
        0)
        << out << err;
    size_t at = 0;
    for (const char* step :
         {"open LayerViewPoliticalUI.csb (RkViewPoliticalDept)",
          "request 130001 send.do "
          "msg={\"name\":0}",
          "reply 130001", "open LayerDialogEquipWeapon.csb (RkDialogEquipWeapon)",
          "\"soldier_name\":\"Zhang\",\"soldier_type\":\"super\",\"weapon_name\":\"WEAPON_garand\"",
          "reply 120001", "open LayerViewWeapon.csb (RkViewWeapons)",
          "msg={\"count\":3,\"type\":0,\"weapon_name\":\"WEAPON_thompson\"}", "notice \"Bought\"",
          "request 120003", "notice \"Sold\"", "ammunition 2880/5000  oil 2988/5000",
          "hero Zhang (SUPER_zhang_1001) Lv1/1  HP 310/310  WEAPON_garand",
          "stock WEAPON_thompson 5, WEAPON_garand 9, WEAPON_bazooka 3", "saved ", "done"}) {
        at = out.find(step, at);
        ASSERT_NE(at, std::string::npos) << step << "\n" << out;
    }
    size_t heroes = 0;
    for (size_t hero = out.find("s]   hero "); hero != std::string::npos;
         hero = out.find("s]   hero ", hero + 1))
        ++heroes;
    EXPECT_EQ(heroes, 2u) << out;
    const std::string saved = _dir.read("state/user.xml");
    EXPECT_NE(saved.find("curr_super_take_level=\"1\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("<weapon name=\"WEAPON_thompson\" count=\"5\"/>"), std::string::npos)
        << saved;
    EXPECT_NE(saved.find("curr_ammos=\"2880\""), std::string::npos) << saved;
    EXPECT_TRUE(err.empty()) << err;
}

// The shipped veteran session, played from the veteran record: a level-up
// with its dialog and an advanced take paid with money.
TEST_F(RkHeadlessProgramTest, VeteranSessionLevelsTheHeroAndPaysForAnAdvancedTake) {
    ASSERT_EQ(runAs(programPath(),
                    "--state " + state() +
                        " --player-template server/fixtures/veteran_template.json"
                        " --script scripts/sessions/veteran.txt",
                    RK_SOURCE_DIR),
              0)
        << out << err;
    size_t at = 0;
    for (const char* step :
         {"request 300061 send.do msg={\"name\":\"Zhang\"}", "reply 300061",
          "open LayerDialogSuperLevelUp.csb (RkDialogSuperLevelUp)",
          "close LayerDialogSuperLevelUp.csb", "request 130001 send.do msg={\"name\":1}",
          "reply 130001", "medals 200  money 450",
          "hero Zhang (SUPER_zhang_1001) Lv2/3  HP 320/350", "saved ", "done"}) {
        at = out.find(step, at);
        ASSERT_NE(at, std::string::npos) << step << "\n" << out;
    }
    const std::string saved = _dir.read("state/user.xml");
    EXPECT_NE(saved.find("curr_super_take_level_adv=\"1\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("diamond=\"450\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("name=\"Zhang\" title=\"SUPER_zhang_1001\" level=\"2\""),
              std::string::npos)
        << saved;
    EXPECT_TRUE(err.empty()) << err;
}

// The saved player file's element of a list (building, soldier or super)
// whose "name" is name.
const tinyxml2::XMLElement* savedEntry(const tinyxml2::XMLDocument& saved, const char* list,
                                       const std::string& name) {
    const tinyxml2::XMLElement* user = saved.RootElement()->FirstChildElement("user");
    const tinyxml2::XMLElement* items = user ? user->FirstChildElement(list) : nullptr;
    for (const tinyxml2::XMLElement* e = items ? items->FirstChildElement() : nullptr; e;
         e = e->NextSiblingElement()) {
        const char* entryName = e->Attribute("name");
        if (entryName && name == entryName) return e;
    }
    return nullptr;
}

// A new player upgrades the headquarters and speeds the upgrade up.
TEST_F(RkHeadlessProgramTest, TheHeadquartersScriptUpgradesAndSpeedsUp) {
    const std::string script = writeScript(registrationSteps("hq_pilot") +
                                           "tap btnHeadquarters\n"
                                           "wait-for Headquarters/btnUpgrade\n"
                                           "expect Headquarters/txtConsumeAmmos 400\n"
                                           "tap Headquarters/btnUpgrade\n"
                                           "tap DialogUpgradeBuildConfirm/btnOK\n"
                                           "wait-reply 100001\n"
                                           "wait-for Headquarters/btnUpSpeed\n"
                                           "tap Headquarters/btnUpSpeed\n"
                                           "wait-reply 100002\n"
                                           "tap btnBack\n"
                                           "report\n"
                                           "back\n"
                                           "tap DialogByExit/btnClose\n"
                                           "wait-quit\n");
    ASSERT_EQ(run("--state " + state() + " --script " + script), 0) << out << err;
    for (const char* step :
         {"open LayerViewHeadquarters.csb (RkViewHeadquarters)",
          "> expect Headquarters/txtConsumeAmmos \"400\"",
          "open LayerDialogUpgradeBuildConfirm.csb (RkDialogBuildUpgradeConfirm)",
          "request 100001 send.do msg={\"name\":\"BUILDING_HEADQUARTERS\"}", "reply 100001",
          "request 100002 send.do msg={\"name\":\"BUILDING_HEADQUARTERS\"}", "reply 100002",
          "people 90/200  ammunition 2600/5000  oil 2400/5000", "building Headquarters (Lv2)",
          "done"}) {
        EXPECT_NE(out.find(step), std::string::npos) << step << "\n" << out;
    }
    tinyxml2::XMLDocument saved;
    ASSERT_EQ(saved.LoadFile((state() + "/user.xml").c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* headquarters =
        savedEntry(saved, "building", "BUILDING_HEADQUARTERS");
    ASSERT_NE(headquarters, nullptr);
    EXPECT_EQ(headquarters->IntAttribute("level"), 2);
    EXPECT_STREQ(headquarters->Attribute("upgrade_over_datetime"), "");
    // The speed-up cost about 20 of the 500 money.
    const int money = saved.RootElement()->FirstChildElement("user")->IntAttribute("diamond");
    EXPECT_LT(money, 500);
    EXPECT_GE(money, 479);
}

// The veteran refills its short squad, studies a skill into the squad's
// empty slot and heals its wounded hero; the saved file and the server's
// stored record agree.
TEST_F(RkHeadlessProgramTest, TheVeteranScriptRefillsStudiesAndHeals) {
    const std::string veteran =
        std::string(RK_SOURCE_DIR) + "/server/fixtures/veteran_template.json";
    const std::string script = writeScript(registrationSteps("vet_pilot") +
                                           "tap btnBuildSoldier\n"
                                           "wait-for ArmyCamp/panRightContainer\n"
                                           "tap ArmyCamp/btnMendSoldier\n"
                                           "wait-reply 130004\n"
                                           "tap widgetSkill_3\n"
                                           "wait-for SkillStudy/svSkill\n"
                                           "tap skillStudyItem_SKILL_01/btnStudy\n"
                                           "tap Prompt/btnOK\n"
                                           "wait-reply 110001\n"
                                           "tap btnBack\n"
                                           "tap btnBuildHospital\n"
                                           "wait-for Hospital/panRightContainer\n"
                                           "tap Hospital/btnCureSpeedUp\n"
                                           "tap DialogConfirm/btnOK\n"
                                           "wait-reply 130002\n"
                                           "wait 1\n"
                                           "tap btnBack\n"
                                           "report\n"
                                           "back\n"
                                           "tap DialogByExit/btnClose\n"
                                           "wait-quit\n");
    const std::string accounts = _dir.path() + "accounts";
    ASSERT_EQ(run("--state " + state() + " --server-state " + accounts + " --player-template " +
                  veteran + " --script " + script),
              0)
        << out << err;
    for (const char* step :
         {"open LayerViewArmyCamp.csb (RkViewArmyCamp)",
          "request 130004 send.do msg={\"name\":\"Group 1\"}", "reply 130004",
          "request 110001 send.do "
          "msg={\"name\":\"soldier\",\"skillName\":\"SKILL_01\",\"super_name\":\"Group 1\"}",
          "reply 110001", "open LayerViewHospital.csb (RkViewHospital)",
          "request 130002 send.do msg={\"super_name\":\"Li\"}", "reply 130002",
          "people 97/200  ammunition 2970/5000  oil 3000/5000  medals 190",
          "hero Li (SUPER_li_1002) Lv1/1  HP 360/360",
          "squad Group 1 (SOLDIER_assault) men 5/5  WEAPON_garand  skills SKILL_02 Lv1, SKILL_24 "
          "Lv1, SKILL_01 Lv1",
          "done"}) {
        EXPECT_NE(out.find(step), std::string::npos) << step << "\n" << out;
    }
    tinyxml2::XMLDocument saved;
    ASSERT_EQ(saved.LoadFile((state() + "/user.xml").c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* user = saved.RootElement()->FirstChildElement("user");
    const tinyxml2::XMLElement* squad = savedEntry(saved, "soldier", "Group 1");
    ASSERT_NE(squad, nullptr);
    EXPECT_EQ(squad->IntAttribute("curr_peoples"), 5);
    const tinyxml2::XMLElement* hero = savedEntry(saved, "super", "Li");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->IntAttribute("curr_hp"), 360);
    rapidjson::Document stored;
    for (const auto& entry : fs::directory_iterator(accounts)) {
        if (entry.path().filename().string().rfind("player_", 0) == 0) {
            ASSERT_TRUE(json_text::parseObjectFile(entry.path().string(), stored));
        }
    }
    ASSERT_TRUE(stored.IsObject() && stored.HasMember("record"));
    const rapidjson::Value& record = stored["record"];
    for (const char* member : {"diamond", "curr_ammos", "curr_peoples", "medal"}) {
        SCOPED_TRACE(member);
        EXPECT_EQ(json_text::getInt(record, member), user->IntAttribute(member));
    }
    EXPECT_EQ(user->IntAttribute("diamond"), 479);
    EXPECT_EQ(user->IntAttribute("medal"), 190);
}

}  // namespace

/*
 * Drives the legion requests and help pages of a running server and compares the replies with what
 * is stored. Membership is kept in two places, the legion file and the position in each account
 * record, so several tests check both. Setting up puts a known legion file in place, starts the
 * server on it, signs the players in and gives their accounts matching positions. Tests then act
 * through messages or pages, both of which carry the player's current sign, and read the file and
 * the accounts back.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "server/JsonText.h"
#include "tests/server/ServerFixture.h"

namespace {

// Two legions: Alpha (1) led by lead_a with mem_a and the applicants
// app_a and app_stand (a stand-in without an account), and Bravo (2) led by
// lead_b with mem_b and the applicant app_b. loner belongs to none.
const char kLegions[] = R"({"sampleLegion":2,
  "standInApplicants":[{"id":"stand_1","name":"Ash","res":"image/jt_head/2.png"}],
  "legions":[
    {"id":1,"name":"Alpha","icon":"image/jt_logo/1.png","guildName":"North","guildPlace":1,
     "totalPlace":10,"leader":"lead_a",
     "members":[{"id":"lead_a","name":"A","res":"image/jt_head/1.png"},
                {"id":"mem_a","name":"B","res":"image/jt_head/2.png"}],
     "applicants":[{"id":"app_a","name":"C","res":"image/jt_head/3.png"},
                   {"id":"app_stand","name":"D","res":"image/jt_head/4.png"}]},
    {"id":2,"name":"Bravo","icon":"image/jt_logo/2.png","guildName":"South","guildPlace":2,
     "totalPlace":11,"leader":"lead_b",
     "members":[{"id":"lead_b","name":"E","res":"image/jt_head/1.png"},
                {"id":"mem_b","name":"F","res":"image/jt_head/5.png"}],
     "applicants":[{"id":"app_b","name":"G","res":"image/jt_head/2.png"}]}]})";

// The position stored in each account to agree with kLegions: 5 for a leader, 1 for a member, 0
// for an applicant or a player without a legion. app_stand is left out because it has no account.
const std::map<std::string, int> kStartPositions = {{"lead_a", 5}, {"mem_a", 1}, {"app_a", 0},
                                                    {"lead_b", 5}, {"mem_b", 1}, {"app_b", 0},
                                                    {"loner", 0}};

class LegionTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // The base fixture has already started a server. It is stopped here so that the file is
        // replaced while nothing uses it, and the start below then loads these legions.
        stopServer();
        std::filesystem::create_directories(_stateDir);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the server starts.
        std::ofstream(legionsPath(), std::ios::binary) << kLegions;
        startServer();
        // The sign-in comes first because the position is written into that player's account.
        for (const auto& player : kStartPositions) {
            _signs[player.first] = signIn(player.first, "password1");
            setStoredPosition(player.first, player.second);
        }
    }

    std::string legionsPath() const { return _stateDir + "/legions.json"; }
    // Reads in binary mode, so that two readings can be compared byte for byte.
    std::string storedLegions() const {
        std::ifstream in(legionsPath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The stored legion of that id, or an empty object.
    rapidjson::Document storedLegion(int id) const {
        rapidjson::Document doc;
        rapidjson::Document legion;
        // A new Document is null, and HasMember asserts on anything but an object. Callers can
        // therefore test the result without first asking whether the legion was found.
        legion.SetObject();
        if (!json_text::parse(storedLegions(), doc) || !doc.HasMember("legions")) return legion;
        for (const rapidjson::Value& entry : doc["legions"].GetArray()) {
            // The copy is a deep one into legion's own allocator, because doc and its memory are
            // gone after the return. The loop runs on after a match, so with equal ids the last
            // entry would win.
            if (json_text::getInt(entry, "id") == id) legion.CopyFrom(entry, legion.GetAllocator());
        }
        return legion;
    }
    // Keeps the order of the list, so comparisons check the order too. It serves stored legions
    // ("members", "applicants") as well as replies ("teammates", "ApplyFor"), and a list that is
    // absent counts as empty.
    static std::vector<std::string> idsOf(const rapidjson::Value& legion, const char* list) {
        std::vector<std::string> ids;
        if (!legion.HasMember(list)) return ids;
        for (const rapidjson::Value& person : legion[list].GetArray())
            ids.push_back(json_text::getString(person, "id"));
        return ids;
    }

    // The callback returns true after changing the record; the one in storedPosition only reads
    // and returns false.
    void setStoredPosition(const std::string& id, int position) {
        _server->withAccount(id, [position](PlayerAccount& account) {
            json_text::setInt(account.record, "legion", position, account.record.GetAllocator());
            return true;
        });
    }
    int storedPosition(const std::string& id) {
        // Stays -1 if the callback does not run, and becomes -1 if the record has no position,
        // which keeps both apart from 0, a player without a legion.
        int position = -1;
        _server->withAccount(id, [&](PlayerAccount& account) {
            position = json_text::getInt(account.record, "legion", -1);
            return false;
        });
        return position;
    }

    // A reply has two codes. The outer one must be 1 even when the legion request is refused; the
    // refusal is in the code of the inner value, which is returned for the caller to check. EXPECT
    // is used because a fatal ASSERT needs a function that returns void.
    rapidjson::Document ask(const std::string& id, int type, const std::string& msg = "{}") {
        rapidjson::Document reply = send(id, _signs[id], type, msg);
        EXPECT_EQ(json_text::getInt(reply, "code"), 1) << json_text::write(reply);
        return parseValueText(reply);
    }
    // For requests that must succeed: the inner code is 1 and ret tells the outcome, for example 1
    // for an accepted application and 2 for a rejected one.
    void expectRet(const std::string& id, int type, const std::string& msg, int ret) {
        rapidjson::Document value = ask(id, type, msg);
        EXPECT_EQ(json_text::getInt(value, "code"), 1) << json_text::write(value);
        EXPECT_EQ(json_text::getInt(value, "ret"), ret) << json_text::write(value);
    }
    // 0 is a player without a legion, 1 an applicant, 2 a leader or member, and -1 a reply without
    // a state.
    int stateOf(const std::string& id) { return json_text::getInt(ask(id, 300021), "state", -1); }

    // The status of a help page loaded by the player.
    int loadPage(const std::string& id, int type, std::string* body = nullptr) {
        // Pages are plain GET requests that carry the id and sign inside the msg parameter, so
        // they need a valid entry in _signs just as ask does.
        httplib::Client client("127.0.0.1", _server->port());
        const std::string msg = "{\"id\":\"" + id + "\",\"sign\":\"" + _signs[id] + "\"}";
        httplib::Result result = client.Get(("/GMTools_en/UIHelpServlet?msg=" + encodeValue(msg) +
                                             "&type=" + std::to_string(type) + "&time=1700000000")
                                                .c_str());
        // No response at all gives 0, which cannot be mistaken for an HTTP status.
        if (!result) return 0;
        if (body) *body = result->body;
        return result->status;
    }

    // The current sign of each player by id. After a restart the tests log in again and store the
    // new sign here. Looking up an id that was not signed in adds an empty sign instead of
    // failing.
    std::map<std::string, std::string> _signs;
};

TEST_F(LegionTest, RefusalsChangeNothing) {
    struct Case {
        const char* who;
        int type;
        const char* msg;
        const char* text;
    };
    // 300025 dissolves the sender's legion, 300026 leaves it, 300027 removes the member user_id,
    // and 300028 answers the application of user_id to the legion objective, with sign 1 to accept
    // and 2 to reject. Leading one legion gives no rights in another: lead_a is refused for
    // objective 2. A user_id that is a number, such as 7, is treated like an unknown player.
    const Case cases[] = {
        {"loner", 300025, "{}", "You are not in a legion."},
        {"app_a", 300025, "{}", "You are not in a legion."},
        {"mem_a", 300025, "{}", "Only the leader can dissolve the legion."},
        {"loner", 300026, "{}", "You are not in a legion."},
        {"lead_a", 300026, "{}", "The leader cannot leave; dissolve the legion instead."},
        {"loner", 300027, R"({"user_id":"mem_a"})", "You are not in a legion."},
        {"mem_a", 300027, R"({"user_id":"lead_a"})", "Only the leader can remove members."},
        {"lead_a", 300027, R"({"user_id":"lead_a"})", "You cannot remove yourself."},
        {"lead_a", 300027, R"({"user_id":"mem_b"})", "That player is not a member of your legion."},
        {"lead_a", 300027, R"({"user_id":"app_a"})", "That player is not a member of your legion."},
        {"lead_a", 300027, R"({"user_id":7})", "That player is not a member of your legion."},
        {"lead_a", 300028, R"({"user_id":"app_b","objective":2,"type":0,"sign":1})",
         "Only the leader can answer applications."},
        {"mem_a", 300028, R"({"user_id":"app_a","objective":1,"type":0,"sign":1})",
         "Only the leader can answer applications."},
        {"lead_a", 300028, R"({"user_id":"app_b","objective":1,"type":0,"sign":1})",
         "That player has not applied to your legion."},
        {"lead_a", 300028, R"({"user_id":"mem_a","objective":1,"type":0,"sign":2})",
         "That player has not applied to your legion."},
        {"lead_a", 300028, R"({"user_id":"app_a","objective":9,"type":0,"sign":1})",
         "There is no such legion."},
        {"lead_a", 300028, R"({"user_id":"app_a","objective":1,"type":0,"sign":3})",
         "Unknown answer."},
        {"lead_a", 300028, R"({"user_id":"app_a","objective":1,"type":0})", "Unknown answer."},
        {"lead_a", 300028, R"({"user_id":"app_a","objective":1,"type":1,"sign":1})",
         "Unknown kind of answer."},
        {"lead_a", 300028, R"({"user_id":"app_a","objective":1,"sign":1})",
         "Unknown kind of answer."},
    };
    // Taken once before the loop and compared once after it, so that the text covers all the cases
    // together.
    const std::string before = storedLegions();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.who) + " " + std::to_string(c.type) + " " + c.msg);
        rapidjson::Document value = ask(c.who, c.type, c.msg);
        EXPECT_EQ(json_text::getInt(value, "code", -1), 0);
        EXPECT_EQ(json_text::getString(value, "msg"), c.text);
    }
    EXPECT_EQ(storedLegions(), before);
    // The file could be intact while the server's memory had changed, so the running server is
    // asked as well.
    rapidjson::Document alpha = ask("lead_a", 300021);
    EXPECT_EQ(idsOf(alpha, "teammates"), (std::vector<std::string>{"lead_a", "mem_a"}));
    EXPECT_EQ(idsOf(alpha, "ApplyFor"), (std::vector<std::string>{"app_a", "app_stand"}));
    // app_b still waits at Bravo, although lead_a tried to answer that application under both
    // legion ids.
    EXPECT_EQ(stateOf("app_b"), 1);
    for (const auto& player : kStartPositions)
        EXPECT_EQ(storedPosition(player.first), player.second);
}

TEST_F(LegionTest, TheLegionStateComesFromTheLegions) {
    rapidjson::Document leader = ask("lead_a", 300021);
    EXPECT_EQ(json_text::getInt(leader, "state"), 2);
    EXPECT_EQ(json_text::getInt(leader, "position"), 5);
    // The legion's own name and id are in a nested object, while the guild fields are beside it at
    // the top level.
    EXPECT_EQ(json_text::getString(leader["legion"], "name"), "Alpha");
    EXPECT_EQ(json_text::getInt(leader["legion"], "id"), 1);
    EXPECT_EQ(json_text::getString(leader, "guildName"), "North");
    EXPECT_EQ(json_text::getInt(leader, "totalPlace"), 10);
    EXPECT_EQ(idsOf(leader, "teammates"), (std::vector<std::string>{"lead_a", "mem_a"}));
    EXPECT_EQ(idsOf(leader, "ApplyFor"), (std::vector<std::string>{"app_a", "app_stand"}));
    EXPECT_EQ(json_text::getInt(ask("mem_a", 300021), "position"), 1);
    EXPECT_EQ(stateOf("app_a"), 1);
    EXPECT_EQ(stateOf("loner"), 0);
}

TEST_F(LegionTest, AnsweredApplicationsJoinOrGo) {
    // Accepting moves app_a to the end of the members. Rejecting drops app_stand, which has to
    // work even though that applicant has no account to update.
    expectRet("lead_a", 300028, R"({"user_id":"app_a","objective":1,"type":0,"sign":1})", 1);
    expectRet("lead_a", 300028, R"({"user_id":"app_stand","objective":1,"type":0,"sign":2})", 2);
    rapidjson::Document alpha = storedLegion(1);
    EXPECT_EQ(idsOf(alpha, "members"), (std::vector<std::string>{"lead_a", "mem_a", "app_a"}));
    EXPECT_TRUE(idsOf(alpha, "applicants").empty());
    EXPECT_EQ(storedPosition("app_a"), 1);
    EXPECT_EQ(json_text::getInt(ask("app_a", 300021), "position"), 1);
    // Answered once: a second answer is refused.
    rapidjson::Document again =
        ask("lead_a", 300028, R"({"user_id":"app_a","objective":1,"type":0,"sign":1})");
    // app_a is a member by now and no longer an applicant, so the leader has nothing left to
    // answer.
    EXPECT_EQ(json_text::getInt(again, "code", -1), 0);
}

TEST_F(LegionTest, RemovedAndLeavingMembersAreOut) {
    // One member is removed by the leader and the other leaves unasked. Both must end up the same:
    // out of the stored list, at position 0 and in state 0.
    expectRet("lead_a", 300027, R"({"user_id":"mem_a"})", 1);
    expectRet("mem_b", 300026, "{}", 1);
    EXPECT_EQ(idsOf(storedLegion(1), "members"), std::vector<std::string>{"lead_a"});
    EXPECT_EQ(idsOf(storedLegion(2), "members"), std::vector<std::string>{"lead_b"});
    EXPECT_EQ(storedPosition("mem_a"), 0);
    EXPECT_EQ(storedPosition("mem_b"), 0);
    EXPECT_EQ(stateOf("mem_a"), 0);
    EXPECT_EQ(stateOf("mem_b"), 0);
    EXPECT_EQ(storedPosition("lead_a"), 5);
}

TEST_F(LegionTest, DissolvingFreesEveryMemberAndApplicant) {
    expectRet("lead_a", 300025, "{}", 1);
    // storedLegion gives an empty object for a legion that is gone, so the presence of "id" shows
    // whether it is still stored.
    EXPECT_FALSE(storedLegion(1).HasMember("id"));
    EXPECT_TRUE(storedLegion(2).HasMember("id"));
    // app_a had position 0 from the start; what changes for it is the state, which goes from 1 to
    // 0 as its application disappears with the legion.
    for (const char* id : {"lead_a", "mem_a", "app_a"}) {
        EXPECT_EQ(storedPosition(id), 0) << id;
        EXPECT_EQ(stateOf(id), 0) << id;
    }
    EXPECT_EQ(storedPosition("lead_b"), 5);
}

TEST_F(LegionTest, ARestartKeepsTheLegions) {
    expectRet("lead_a", 300028, R"({"user_id":"app_a","objective":1,"type":0,"sign":1})", 1);
    stopServer();
    startServer();
    // Only app_a sends anything after the restart, so only its sign is renewed.
    rapidjson::Document login = loginUser("app_a", "password1");
    _signs["app_a"] = json_text::getString(login["value"], "sign");
    rapidjson::Document member = ask("app_a", 300021);
    EXPECT_EQ(json_text::getInt(member, "state"), 2);
    EXPECT_EQ(json_text::getString(member["legion"], "name"), "Alpha");
    EXPECT_EQ(storedPosition("app_a"), 1);
}

TEST_F(LegionTest, TheHelpPagesMakeAndJoinLegions) {
    std::string body;
    // Page 2001 founds a legion for the player who loads it, and page 2002 applies to an existing
    // one.
    EXPECT_EQ(loadPage("loner", 2001, &body), 200);
    EXPECT_NE(body.find("you lead it"), std::string::npos) << body;
    rapidjson::Document made = ask("loner", 300021);
    EXPECT_EQ(json_text::getInt(made, "position"), 5);
    EXPECT_EQ(idsOf(made, "teammates"), std::vector<std::string>{"loner"});
    EXPECT_EQ(idsOf(made, "ApplyFor"), std::vector<std::string>{"stand_1"});
    EXPECT_EQ(storedPosition("loner"), 5);
    // Nobody makes or joins a second legion.
    EXPECT_EQ(loadPage("loner", 2001), 409);
    EXPECT_EQ(loadPage("loner", 2002), 409);
    EXPECT_EQ(loadPage("mem_a", 2001), 409);
    // A waiting application is enough to be turned away; app_a is not a member anywhere yet.
    EXPECT_EQ(loadPage("app_a", 2002), 409);

    _signs["newcomer"] = signIn("newcomer", "password1");
    EXPECT_EQ(loadPage("newcomer", 2002, &body), 200);
    // The application goes to legion 2, the one that sampleLegion in kLegions names, and is added
    // behind app_b.
    EXPECT_NE(body.find("Bravo"), std::string::npos) << body;
    EXPECT_EQ(stateOf("newcomer"), 1);
    EXPECT_EQ(idsOf(storedLegion(2), "applicants"),
              (std::vector<std::string>{"app_b", "newcomer"}));
}

TEST_F(LegionTest, AnUnreadableLegionFileIsNeverWrittenOver) {
    stopServer();
    // The text breaks off inside the array, so it cannot be parsed.
    std::ofstream(legionsPath(), std::ios::binary | std::ios::trunc) << "{\"legions\": [";
    startServer();
    _signs["lead_a"] = json_text::getString(loginUser("lead_a", "password1")["value"], "sign");
    // Both a plain query and a change are refused, so the leader is not told that there is no
    // legion.
    for (int type : {300021, 300025}) {
        rapidjson::Document value = ask("lead_a", type);
        EXPECT_EQ(json_text::getInt(value, "code", -1), 0) << type;
        EXPECT_EQ(json_text::getString(value, "msg"), "Legions are not available now.");
    }
    EXPECT_EQ(loadPage("lead_a", 2001), 503);
    // Neither the requests nor the page may have replaced the broken text with an empty set of
    // legions.
    EXPECT_EQ(storedLegions(), "{\"legions\": [");
    // The account keeps its position too: a file that cannot be read must not count as one without
    // legions.
    EXPECT_EQ(storedPosition("lead_a"), 5);
}

}  // namespace

/*
 * Sends reward claims, gift codes and daily sign-ins to a running server and checks the replies
 * against the player's stored record. A fixed clock and a fixed cycle start make the results
 * independent of the day the tests run. The record is fetched anew for each check, so what counts
 * is what the server has stored. A refusal must leave it unchanged, while a success changes the
 * amounts and marks the reward as taken, which makes a repeat fail. The last test builds servers
 * of its own to see which award files keep one from starting.
 */
#include <ctime>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "server/JsonText.h"
#include "server/PlayerRecord.h"
#include "tests/server/ServerFixture.h"

namespace {

// 2026-03-12 12:00 UTC: day 2 of a cycle that starts on 2026-03-10.
constexpr std::time_t kToday = 1773316800;

// Returns a pointer into the list, or null if no entry has the id. It is good only as long as the
// document that owns the list lives.
rapidjson::Value* findById(rapidjson::Value& list, int id) {
    for (rapidjson::Value& entry : list.GetArray()) {
        if (json_text::getInt(entry, "activity_id") == id) return &entry;
    }
    return nullptr;
}

class RewardTest : public ServerFixture {
protected:
    void SetUp() override {
        // Has to be set before the base SetUp, which starts the server with these options.
        _configure = [](GameServerOptions& options) {
            options.signInClock = [] { return kToday; };
        };
        ServerFixture::SetUp();
        _sign = signIn(kPlayer, "password1");
        // Puts the start of the sign-in cycle two days before kToday. The date is written without
        // leading zeros, unlike the times in the requests.
        editRecord(kPlayer, [](rapidjson::Document& record) {
            json_text::setString(record, "signDate", "2026-3-10", record.GetAllocator());
        });
    }

    // The result inside a reply whose envelope succeeds.
    rapidjson::Document message(int type, const std::string& msg,
                                const std::string& player = kPlayer) {
        // Any player but kPlayer sends with _otherSign, which is empty until a test signs kOther
        // in.
        rapidjson::Document reply = send(player, player == kPlayer ? _sign : _otherSign, type, msg);
        EXPECT_EQ(json_text::getInt(reply, "code"), 1) << json_text::write(reply);
        return parseValueText(reply);
    }

    // Types are numbered as in costs and awards, for example 1 for oil and 3 for diamonds. A type
    // without an amount gives -1.
    int held(int type) { return player_record::resource(storedRecord(kPlayer), type).value_or(-1); }

    // holder names the object in the record and items the array inside it. The result is 1 for a
    // reward already taken and -1 for an id that is not there.
    int stateOf(const char* holder, const char* items, int id) {
        // Kept in a local because entry points into it.
        rapidjson::Document record = storedRecord(kPlayer);
        rapidjson::Value* entry = findById(record[holder][items], id);
        return entry ? json_text::getInt(*entry, "state") : -1;
    }

    int achievementState(int id) {
        rapidjson::Document record = storedRecord(kPlayer);
        // A claim carries just the id, so each of the three groups is searched for it.
        for (const char* group :
             {"achievementGroupBattle", "achievementGroupBase", "achievementGroupHero"}) {
            if (rapidjson::Value* e =
                    findById(record["achievement"][group]["achievementItems"], id))
                return json_text::getInt(*e, "state");
        }
        return -1;
    }

    static std::string claimOf(int id) { return "{\"bagId\":" + std::to_string(id) + "}"; }
    // The code is quoted as JSON, so that even one with a line break arrives as a valid message
    // and is refused for its content.
    static std::string codeOf(const std::string& code) {
        return "{\"CDK\":" + json_text::quote(code) + "}";
    }
    // name selects the action: 1 signs for today, 0 makes up a past day for diamonds. time must be
    // the day that belongs to the entry id.
    static std::string signOf(int name, const std::string& time, int id) {
        return "{\"name\":" + std::to_string(name) + ",\"time\":\"" + time +
               "\",\"id\":" + std::to_string(id) + "}";
    }

    static constexpr const char* kPlayer = "veteran01";
    static constexpr const char* kOther = "veteran02";
    std::string _sign;
    std::string _otherSign;
};

TEST_F(RewardTest, ClaimsAreRefusedWithoutChangingTheRecordUnlessTheyMayBeTaken) {
    const struct {
        const char* what;
        std::string msg;
    } cases[] = {
        {"unknown id", claimOf(999)},
        {"no id", "{}"},
        {"achievement already claimed", claimOf(203)},
        {"request not met (100 medals)", claimOf(202)},
        {"gift request not met (50 medals)", claimOf(302)},
        {"VIP gift above the player's level", claimOf(322)},
        {"mission gift already taken", claimOf(332)},
        {"first-payment gift before a payment", claimOf(341)},
    };
    // The whole record is compared after the loop, so a change to any part of it shows, and not
    // just one to the amounts.
    const std::string before = json_text::write(storedRecord(kPlayer));
    for (const auto& c : cases) {
        rapidjson::Document result = message(140001, c.msg);
        EXPECT_EQ(json_text::getInt(result, "code"), 0) << c.what;
        EXPECT_FALSE(json_text::getString(result, "msg").empty()) << c.what;
    }
    EXPECT_EQ(json_text::write(storedRecord(kPlayer)), before);
}

TEST_F(RewardTest, AClaimGrantsTheAwardsOnceAndMarksTheEntryTaken) {
    // Amounts are compared with what was held before, so the test does not depend on what a new
    // player starts with.
    const int oil = held(1);
    rapidjson::Document result = message(140001, claimOf(201));
    ASSERT_EQ(json_text::getInt(result, "code"), 1) << json_text::write(result);
    EXPECT_EQ(json_text::getInt(result, "bagId"), 201);
    EXPECT_EQ(held(1), oil + 300);
    EXPECT_EQ(achievementState(201), 1);

    // Another login of the same player cannot take it again.
    rapidjson::Document again = message(140001, claimOf(201));
    EXPECT_EQ(json_text::getInt(again, "code"), 0);
    EXPECT_EQ(held(1), oil + 300);

    // One gift from each of four kinds. They are stored under different objects and arrays, so
    // each row says where its state is found as well as what it grants.
    const struct {
        int id;
        const char* holder;
        const char* items;
        int type;
        int amount;
    } gifts[] = {{301, "everyDayGift", "everyDayGiftItems", 2, 100},
                 {311, "growthGifts", "growthGiftItems", 2, 200},
                 {321, "vipGift", "vipGiftItems", 1, 200},
                 {331, "missionGifts", "missionGiftItems", 14, 5}};
    for (const auto& g : gifts) {
        // Read again for every gift, because earlier claims may have raised the same amount: 201
        // and 321 both give oil.
        const int before = held(g.type);
        EXPECT_EQ(json_text::getInt(message(140001, claimOf(g.id)), "code"), 1) << g.id;
        EXPECT_EQ(held(g.type), before + g.amount) << g.id;
        EXPECT_EQ(stateOf(g.holder, g.items, g.id), 1) << g.id;
    }
}

TEST_F(RewardTest, TheFirstPaymentGiftIsTakenOnceAfterAPayment) {
    // Without a payment the same claim, 341, is refused; one counted payment opens it.
    editRecord(kPlayer, [](rapidjson::Document& record) {
        json_text::setInt(record, "pay_times", 1, record.GetAllocator());
    });
    const int money = held(3);
    EXPECT_EQ(json_text::getInt(message(140001, claimOf(341)), "code"), 1);
    EXPECT_EQ(held(3), money + 100);
    // This gift is a single object and not an array, so stateOf cannot look it up.
    EXPECT_EQ(json_text::getInt(storedRecord(kPlayer)["gameFirstPayGift"], "state"), 1);
    // The payment count is still 1, so it is the stored state that blocks the second claim.
    EXPECT_EQ(json_text::getInt(message(140001, claimOf(341)), "code"), 0);
}

TEST_F(RewardTest, GiftCodesAreCheckedAndTheirUsesSurviveARestart) {
    // A second account is needed to tell codes that work once per account from those that work
    // once overall.
    _otherSign = signIn(kOther, "password2");
    const struct {
        const char* what;
        std::string code;
    } refused[] = {
        {"empty", ""},
        {"over-long", std::string(65, 'A')},
        {"control character", "WELCOME\n2027"},
        {"unknown", "NOSUCHCODE"},
        {"marked used in the fixture", "LAUNCHDAY"},
    };
    // The refused codes are tried first, while nothing has been granted, so one comparison with
    // this text covers them all.
    const std::string before = json_text::write(storedRecord(kPlayer));
    for (const auto& c : refused) {
        rapidjson::Document result = message(140002, codeOf(c.code));
        EXPECT_EQ(json_text::getInt(result, "code"), 0) << c.what;
    }
    EXPECT_EQ(json_text::write(storedRecord(kPlayer)), before);

    const int money = held(3);
    rapidjson::Document good = message(140002, codeOf("WELCOME2027"));
    ASSERT_EQ(json_text::getInt(good, "code"), 1) << json_text::write(good);
    ASSERT_TRUE(good["awards"].IsArray());
    ASSERT_EQ(good["awards"].Size(), 2u);
    EXPECT_EQ(json_text::getInt(good["awards"][0], "type"), 3);
    // The smallest and largest number are both 25, so the amount is not left to chance and can be
    // checked exactly.
    EXPECT_EQ(json_text::getInt(good["awards"][0], "min_num"), 25);
    EXPECT_EQ(json_text::getInt(good["awards"][0], "max_num"), 25);
    EXPECT_EQ(held(3), money + 25);
    EXPECT_EQ(json_text::getInt(message(140002, codeOf("WELCOME2027")), "code"), 0);
    // Once per account: another player may use it; once overall: not.
    EXPECT_EQ(json_text::getInt(message(140002, codeOf("FIRSTCOME")), "code"), 1);
    // The same code that was just refused to kPlayer still works here, so its uses are counted for
    // each account.
    EXPECT_EQ(json_text::getInt(message(140002, codeOf("WELCOME2027"), kOther), "code"), 1);

    stopServer();
    startServer();
    // Both players log in again and go on with the new signs.
    rapidjson::Document login = loginUser(kPlayer, "password1");
    _sign = json_text::getString(login["value"], "sign");
    login = loginUser(kOther, "password2");
    _otherSign = json_text::getString(login["value"], "sign");
    EXPECT_EQ(json_text::getInt(message(140002, codeOf("WELCOME2027")), "code"), 0);
    // kPlayer took FIRSTCOME before the restart, and that use now shuts out the other player too.
    EXPECT_EQ(json_text::getInt(message(140002, codeOf("FIRSTCOME"), kOther), "code"), 0);
    // Only the first WELCOME2027 added diamonds: neither the refused repeats nor the restart
    // changed the amount.
    EXPECT_EQ(held(3), money + 25);
}

TEST_F(RewardTest, SignInTakesTodayAndMakesUpAPastDayForMoney) {
    // Entry 101 is day 0 (2026-03-10), 103 today, 104 tomorrow.
    const struct {
        const char* what;
        // Changes the record before the request is sent. nullptr gives an empty function, which
        // the loop skips, since calling one would throw.
        std::function<void(rapidjson::Document&)> setUp;
        std::string msg;
    } refused[] = {
        {"unknown entry", nullptr, signOf(1, "2026-03-12", 999)},
        {"a day to come", nullptr, signOf(1, "2026-03-13", 104)},
        {"making up a day to come", nullptr, signOf(0, "2026-03-13", 104)},
        {"signing a past day as today", nullptr, signOf(1, "2026-03-10", 101)},
        {"a time that is not the entry's day", nullptr, signOf(1, "2026-03-11", 103)},
        {"another action", nullptr, signOf(2, "2026-03-12", 103)},
        {"too little money to make up",
         [](rapidjson::Document& r) { json_text::setInt(r, "diamond", 19, r.GetAllocator()); },
         signOf(0, "2026-03-10", 101)},
    };
    for (const auto& c : refused) {
        if (c.setUp) editRecord(kPlayer, c.setUp);
        // Taken inside the loop and after the edit, so that the case's own change to the record is
        // not mistaken for one made by the refused request.
        const std::string before = json_text::write(storedRecord(kPlayer));
        rapidjson::Document result = message(150001, c.msg);
        EXPECT_EQ(json_text::getInt(result, "code"), 0) << c.what;
        EXPECT_EQ(json_text::write(storedRecord(kPlayer)), before) << c.what;
    }
    // The last refused case left 19 diamonds, one fewer than making up a day costs.
    editRecord(kPlayer, [](rapidjson::Document& r) {
        json_text::setInt(r, "diamond", 500, r.GetAllocator());
    });

    const int oil = held(1);
    // Signing for today is free, so the reply still reports 500 diamonds, and entry 103 gives 200
    // oil.
    rapidjson::Document today = message(150001, signOf(1, "2026-03-12", 103));
    ASSERT_EQ(json_text::getInt(today, "code"), 1) << json_text::write(today);
    EXPECT_EQ(json_text::getString(today, "time"), "2026-03-12");
    EXPECT_EQ(json_text::getInt(today, "money"), 500);
    EXPECT_EQ(held(1), oil + 200);
    EXPECT_EQ(stateOf("gameSign", "signItems", 103), 1);
    // The entry is marked as taken, so the same day cannot be signed twice.
    EXPECT_EQ(json_text::getInt(message(150001, signOf(1, "2026-03-12", 103)), "code"), 0);

    // Making up the first day costs 20 diamonds, 500 to 480. Its entry gives 100 oil, which
    // together with today's 200 makes 300.
    rapidjson::Document madeUp = message(150001, signOf(0, "2026-03-10", 101));
    ASSERT_EQ(json_text::getInt(madeUp, "code"), 1) << json_text::write(madeUp);
    EXPECT_EQ(json_text::getInt(madeUp, "money"), 480);
    EXPECT_EQ(held(3), 480);
    EXPECT_EQ(held(1), oil + 300);
}

TEST_F(RewardTest, TheServerDoesNotStartOnAwardsItCannotGrant) {
    // A hero is made from a name and a picture, and this award has neither, so it could not be
    // granted. The server must find that out at the start and not when a player claims it.
    const std::string heroAward = R"({"type":5,"value":"SUPER_zhang","min_num":1,"max_num":1})";
    const std::string templatePath = _root.path() + "template.json";
    const std::string codesPath = _root.path() + "codes.json";
    // Each file is closed at the end of its statement and is complete before a server reads it.
    std::ofstream(templatePath) << R"({"gameSign":{"signItems":[{"activity_id":1,"awards":[)"
                                << heroAward << "]}]}}";
    std::ofstream(codesPath) << R"({"codes":[{"code":"HERO","once":"account","awards":[)"
                             << heroAward << "]}]}";
    // Every case pairs one bad file with a good one, so the failed start can be traced to a single
    // cause.
    const std::string goodCodes = std::string(RK_SERVER_FIXTURES) + "/gift_codes.json";
    const struct {
        const char* what;
        std::string templateFile;
        std::string codesFile;
    } cases[] = {
        {"hero award in the template", templatePath, goodCodes},
        {"hero award in a gift code", std::string(RK_SERVER_FIXTURES) + "/player_template.json",
         codesPath},
        {"no gift-code file", std::string(RK_SERVER_FIXTURES) + "/player_template.json",
         _root.path() + "missing.json"},
    };
    for (const auto& c : cases) {
        // These servers are separate from the fixture's own and get fresh options, so nothing set
        // in _configure applies to them.
        GameServerOptions options;
        options.dataDir = _dataDir;
        options.templatePath = c.templateFile;
        options.giftCodesPath = c.codesFile;
        GameServer server(options);
        EXPECT_FALSE(server.start()) << c.what;
        // Called after a failed start, so stop has to cope with a server that never ran.
        server.stop();
    }
}

}  // namespace

#include <rapidjson/document.h>

#include <string>

#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserGift.h"
#include "Classes/data/RkUserSignIn.h"
#include "Classes/online/RkViewLogin.h"
#include "server/GameServer.h"
#include "server/PlayerStore.h"
#include "tests/base/RkHomeTest.h"

namespace {

// The starting player's gifts and sign-in days replaced by none at all.
const char* kNothingToClaim = R"({
    "vipGift": {}, "everyDayGift": {}, "growthGifts": {}, "missionGifts": {},
    "gameFirstPayGift": {}, "gameSign": {}})";

// What the server's record holds for the marks: a VIP gift the player's VIP
// level reaches, an everyday gift with nothing asked, and two sign-in days
// long past (the second may still be made up), the first already signed.
const char* kGiftsAndSignIn = R"({
    "vip_level": 1, "signDate": "2020-01-01",
    "vipGift": {"vipGiftItems": [{"id": 1, "vip_level": 1, "state": 0}]},
    "everyDayGift": {"everyDayGiftItems": [{"id": 2, "state": 0}]},
    "growthGifts": {}, "missionGifts": {}, "gameFirstPayGift": {},
    "gameSign": {"signItems": [{"date": 0, "state": 1}, {"date": 1, "state": 0}]}})";

class RkHomeMarksTest : public RkHomeTest {
protected:
    // A player whose record holds these members logs in and lands home.
    void logInWithGifts(const char* members = kGiftsAndSignIn) {
        ASSERT_NO_FATAL_FAILURE(createAccount("marks_01", "secret_01"));
        rapidjson::Document extra;
        extra.Parse(members);
        ASSERT_TRUE(extra.IsObject());
        ASSERT_TRUE(game->server()->withAccount("marks_01", [&](PlayerAccount& account) {
            auto& alloc = account.record.GetAllocator();
            for (auto& member : extra.GetObject()) {
                account.record.RemoveMember(member.name.GetString());
                account.record.AddMember(rapidjson::Value(member.name, alloc),
                                         rapidjson::Value(member.value, alloc), alloc);
            }
            return true;
        }));
        game->boot();
        ASSERT_TRUE(game->waitUntil([this] { return game->findNode("btnLogin") != nullptr; }));
        ASSERT_NO_FATAL_FAILURE(
            submit("btnLogin", "marks_01", "secret_01", RkViewLogin::kLoginType));
        ASSERT_TRUE(game->waitUntil([this] { return home() != nullptr; }));
        ASSERT_TRUE(waitForInput());
    }
    bool shown(const char* mark) const { return game->findNode(mark) != nullptr; }
};

TEST_F(RkHomeMarksTest, APlayerWithNothingToClaimHasNoGiftSignInOrActivityMark) {
    logInWithGifts(kNothingToClaim);
    EXPECT_FALSE(shown("imgGiftNewInfoMark"));
    EXPECT_FALSE(shown("imgSignNewInfoMark"));
    EXPECT_FALSE(shown("imgActivityNewInfoMark"));
}

// Each mark shows while something can be claimed and goes as the claim is
// written into the record.
TEST_F(RkHomeMarksTest, MarksFollowWhatCanBeClaimed) {
    logInWithGifts();
    RkUserData* user = RkUserData::getRkUserData();
    ASSERT_EQ(user->vip_gift.size(), 1u);
    ASSERT_EQ(user->everyday_gift.size(), 1u);
    ASSERT_EQ(user->sign_in.size(), 2u);
    EXPECT_TRUE(shown("imgGiftNewInfoMark"));
    EXPECT_TRUE(shown("imgSignNewInfoMark"));
    EXPECT_TRUE(shown("imgActivityNewInfoMark"));

    // Each claim hides its own mark only, and a claim taken back (the
    // server refused it) shows its own mark only.
    struct Step {
        RkDataPropertyTemplate<int>* state;
        int value;
        bool gift, sign, activity;
    };
    const Step steps[] = {
        {&user->sign_in.at(1)->state, 1, true, false, true},
        {&user->everyday_gift.at(0)->state, 1, true, false, false},
        {&user->vip_gift.at(0)->state, 1, false, false, false},
        {&user->vip_gift.at(0)->state, 0, true, false, false},
        {&user->everyday_gift.at(0)->state, 0, true, false, true},
        {&user->sign_in.at(1)->state, 0, true, true, true},
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("step " + std::to_string(++n));
        step.state->set(step.value);
        EXPECT_EQ(shown("imgGiftNewInfoMark"), step.gift);
        EXPECT_EQ(shown("imgSignNewInfoMark"), step.sign);
        EXPECT_EQ(shown("imgActivityNewInfoMark"), step.activity);
    }
}

}  // namespace

/*
 * Checks the rules for what a player may claim or unlock: sign-in days, gifts, achievements,
 * battle stars and modules. Each test logs in with a short JSON reply, changes the values a rule
 * depends on and reads back the claim state. Time zone, clock, notice hooks and the Java bridge
 * are shared by the whole process, so tests set them before the login they affect.
 */
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkUserAchievement.h"
#include "Classes/data/RkUserBattle.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserGift.h"
#include "Classes/data/RkUserHooks.h"
#include "Classes/data/RkUserSignIn.h"
#include "Classes/data/RkUserStateBase.h"
#include "engine/JavaBridge.h"
#include "engine/Log.h"
#include "tests/data/RkUserTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Stores a notice as "type|text|key" or "type|text|text", so one string comparison covers all
// three arguments. The hook holds a pointer to this object, which must be uninstalled before it
// goes out of scope.
class NoticeRecorder : public RkUserHooks {
public:
    void showBubbleMsg(int type, const std::string& text, bool isKey) override {
        notices.push_back(std::to_string(type) + "|" + text + "|" + (isKey ? "key" : "text"));
    }
    std::vector<std::string> notices;
};

// Local noon of a date in the zone in force.
long localNoon(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    // -1 lets mktime work out whether daylight saving applies on that date; 0 would shift summer
    // dates by an hour.
    t.tm_isdst = -1;
    return static_cast<long>(std::mktime(&t));
}

// Runs a body with TZ set, and puts the zone back.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        // The old value is copied because the pointer from getenv may not survive the setenv
        // below. _had separates a variable that was unset from one that was set but empty.
        const char* old = std::getenv("TZ");
        _had = old != nullptr;
        if (old) _old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneScope() {
        if (_had) {
            ::setenv("TZ", _old.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    bool _had = false;
    std::string _old;
};

// Dates count days from signDate, starting at 0. They're out of order on purpose, and the item for
// day 0 is already signed.
std::string signReply(const std::string& signDate) {
    return R"({"value": {"signDate": ")" + signDate +
           R"(", "gameSign": {"recover_signin_diamond": 20, "signItems": [
        {"activity_id": 1, "date": 2, "state": 0}, {"activity_id": 2, "date": 1, "state": 0},
        {"activity_id": 3, "date": 3, "state": 0}, {"activity_id": 4, "date": 0, "state": 1}]}}})";
}

// Reads the store through peekRkUserData, so a login must have come first. The states follow the
// order of the items in the reply, not their dates.
std::vector<int> signStates() {
    std::vector<int> out;
    for (RkUserSignIn* s : RkUserData::peekRkUserData()->sign_in.getRows())
        out.push_back(s->getCanSignInState());
    return out;
}

}  // namespace

// Day numbers must come from calendar dates, not from elapsed seconds divided by 24 hours. From
// midnight on 7 March to 00:01 on 9 March in New York only 47 hours and a minute pass, because a
// 23-hour day lies between; a division would give day 1 instead of 2.
TEST(RkUserRecordsTest, SignInDaysAreCalendarDays) {
    const struct {
        const char* zone;
        int year, month, day;  // today
        const char* signDate;  // two days before
    } cases[] = {
        {"UTC", 2026, 12, 27, "2026-12-25"},
        // Europe's daylight saving ends on 25 October 2026: the 25-hour day
        // lies between the start of the cycle and today.
        {"Europe/Berlin", 2026, 10, 26, "2026-10-24"},
        {"Europe/Berlin", 2026, 10, 25, "2026-10-23"},
        {"America/New_York", 2026, 3, 9, "2026-3-7"},
    };
    for (const auto& c : cases) {
        // The zone is set before localNoon runs and before the login, since both work in local
        // time. Declared ahead of env, it's also restored after env is gone.
        ZoneScope zone(c.zone);
        RkUserTestEnv env;
        env.writeTables();
        // An early hour is the strictest moment for counting days. On 25 October in Berlin, twelve
        // hours before noon is 01:00 rather than midnight because of the repeated hour, which is
        // still the same date.
        RkUserTestEnv::setNow(localNoon(c.year, c.month, c.day) - 12 * 3600 +
                              60);  // just after midnight
        env.login(signReply(c.signDate));
        // Today is day 2, so the items with dates 2, 1, 3 and 0 read as 0 for signable today, 1
        // for missed, 2 for still to come and 3 for signed.
        EXPECT_EQ(signStates(), (std::vector<int>{0, 1, 2, 3})) << c.zone << " " << c.signDate;
        RkUserData* user = RkUserData::peekRkUserData();
        EXPECT_TRUE(user->sign_in.at(1)->canSignIn()) << "a missed day can be made up";
        EXPECT_FALSE(user->sign_in.at(2)->canSignIn());
        EXPECT_TRUE(user->isHaveCanSignIn());
        EXPECT_EQ(user->recover_signin_diamond.get(), 20);
    }
}

TEST(RkUserRecordsTest, MalformedSignDateCannotBeSigned) {
    // Covers an empty text, a missing day, letters, a month and a day that don't exist, and
    // trailing characters after a valid date.
    for (const char* signDate : {"", "2026-12", "abc", "2026-13-01", "2026-2-30", "2026-12-25x"}) {
        RkUserTestEnv env;
        env.writeTables();
        env.login(signReply(signDate));
        // With no usable start date, every unsigned day reads as 2, not signable. The item with
        // state 1 keeps its 3, which doesn't depend on the date.
        EXPECT_EQ(signStates(), (std::vector<int>{2, 2, 2, 3})) << signDate;
        EXPECT_FALSE(RkUserData::peekRkUserData()->isHaveCanSignIn()) << signDate;
        EXPECT_TRUE(engine::LogCapture::contains("malformed sign_in_date")) << signDate;
    }
}

TEST(RkUserRecordsTest, FirstPayGiftFollowsPaymentAndClaim) {
    RkUserTestEnv env;
    RkUserData* user = env.loggedIn(
        R"({"value": {"pay_times": 0, "curr_oil": 10, "gameFirstPayGift": {"activity_id": 9, "state": 0,
                 "awards": [{"type": 1, "value": "", "min_num": 5, "max_num": 5}]}}})");
    RkUserFirstPayGift* gift = user->first_pay_gift.getObject();
    ASSERT_NE(gift, nullptr);
    // The claim state goes from 1, not yet paid, to 0, claimable, to 2, claimed.
    EXPECT_EQ(gift->getCanGetAwardState(), 1);
    user->pay_times.set(1);
    EXPECT_EQ(gift->getCanGetAwardState(), 0);
    EXPECT_TRUE(user->isHaveCanGetPrivilegeGift());
    RkUserEventCounter onPrivilege;
    // Subscribed after the payment, so the single event counted is the one from claiming.
    user->privilegeGiftStateChangeEvent.addEvent(&onPrivilege, &RkUserEventCounter::on);
    gift->getAwards();
    EXPECT_EQ(gift->getCanGetAwardState(), 2);
    // min_num and max_num are both 5, which fixes the amount: 10 + 5 = 15.
    EXPECT_EQ(user->curr_oil.get(), 15);
    EXPECT_EQ(onPrivilege.count, 1);
    user->privilegeGiftStateChangeEvent.releaseEvent(&onPrivilege);

    // No gift from the server: an element without id is no gift.
    RkUserTestEnv none;
    none.writeTables();
    // Payments are above 0 here, so a missing gift is the only reason for the false result.
    none.login(R"({"value": {"pay_times": 3}})");
    EXPECT_FALSE(RkUserData::peekRkUserData()->isHaveCanGetFirstPayGift());
}

TEST(RkUserRecordsTest, GiftAndAchievementClaimStates) {
    RkUserTestEnv env;
    RkUserData* user = env.loggedIn(R"({"value": {"vip_level": 2, "curr_oil": 100,
        "vipGift": {"vipGiftItems": [{"activity_id": 1, "vip_level": 3, "state": 0},
                                     {"activity_id": 2, "vip_level": 2, "state": 0}]},
        "missionGifts": {"missionGiftItems": [{"activity_id": 3, "state": 0, "requests": [{"type": 1, "num": 500}]}]},
        "achievement": {"achievementGroupBase": {"achievementItems": [
            {"activity_id": 4, "name": "BASE_A", "state": 1}, {"activity_id": 5, "name": "BASE_B", "state": 0,
             "requests": [{"type": 1, "num": 50}]}, {"activity_id": 6, "name": "BASE_C", "state": 0,
             "requests": [{"type": 1, "num": 5000}]}]}}}})");
    // At VIP level 2 the gift for level 3 is out of reach, state 1, and the one for level 2 can be
    // claimed, state 0.
    EXPECT_EQ(user->vip_gift.at(0)->getCanGetAwardState(), 1);
    EXPECT_EQ(user->vip_gift.at(1)->getCanGetAwardState(), 0);
    EXPECT_TRUE(user->isHaveCanGetVipGift());
    EXPECT_FALSE(user->isHaveCanGetMissionGift());
    // The mission asks for 500 oil. 100 isn't enough, and exactly 500 is.
    user->curr_oil.set(500);
    EXPECT_TRUE(user->isHaveCanGetMissionGift());

    // The rows are copied into a local vector, so sorting leaves the store's own order alone;
    // BASE_C is still at index 2 further down.
    std::vector<RkUserAchievement*> list = user->base_achievement.getRows();
    std::stable_sort(list.begin(), list.end(), &RkUserAchievement::cmpStateAsc);
    std::vector<std::string> order;
    for (RkUserAchievement* a : list) order.push_back(a->name.getString());
    // With 500 oil, BASE_B (50) can be claimed and BASE_C (5000) can't; BASE_A is already claimed
    // and goes last.
    EXPECT_EQ(order, (std::vector<std::string>{"BASE_B", "BASE_C", "BASE_A"})) << "claimable first";
    EXPECT_TRUE(user->isHaveCanGetBaseAchie());
    EXPECT_FALSE(user->isHaveCanGetHeroAchie());
    EXPECT_EQ(user->getAchievement(1, "BASE_C"), user->base_achievement.at(2));
    EXPECT_EQ(user->getAchievement(2, "BASE_C"), nullptr);
}

TEST(RkUserRecordsTest, BattleStarsAndInstances) {
    RkUserTestEnv env;
    RkUserData* user = env.loggedIn(
        R"({"value": {"battleGroups": [{"groupName": "GROUP_0", "passNumbers": [{"battleId": "BATTLE_0_0", "pass_star": 1}]}],
                 "config": {"configItems": [{"name": "battle_instance_enter_max_count", "value": "5"}]}}})");
    // The better result wins: 2 replaces 1, and the following 1 leaves it at 2.
    user->addBattleStar("GROUP_0", "BATTLE_0_0", 2);
    user->addBattleStar("GROUP_0", "BATTLE_0_0", 1);
    EXPECT_EQ(user->getUserBattle("GROUP_0")->getBattleItem("BATTLE_0_0")->star.get(), 2);
    user->addBattleStar("GROUP_7", "BATTLE_7_3", 3);
    RkUserBattle* created = user->getUserBattle("GROUP_7");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->getBattleItem("BATTLE_7_3")->star.get(), 3);
    // The group made on demand must hang under the user's battles element, or a save would leave
    // it out.
    EXPECT_EQ(created->getXmlRoot()->Parent(), user->getUserChild("battles"));

    RkUserBattle* group = user->getUserBattle("GROUP_0");
    user->addBattleStar("GROUP_0", "BATTLE_0_1", 1);
    // Links the items that exist at the time of the call to their campaign templates. An item
    // added afterwards stays without one until then, so callers have to expect null.
    group->loadBattleTemplate();
    ASSERT_NE(group->getBattleItem("BATTLE_0_0")->getBattleTemplate(), nullptr);
    EXPECT_EQ(group->getBattleItem("BATTLE_0_0")->getBattleTemplate()->name.getString(),
              "BATTLE_0_0");
    user->addBattleStar("GROUP_0", "BATTLE_0_9", 1);
    EXPECT_EQ(group->getBattleItem("BATTLE_0_9")->getBattleTemplate(), nullptr)
        << "items made later stay unlinked";
    created->loadBattleTemplate();
    EXPECT_EQ(created->getBattleItem("BATTLE_7_3")->getBattleTemplate(), nullptr)
        << "no such campaign group";

    RkUserBattleInstance* instance = user->getBattleInstance("X");
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->count.get(), 0);
    EXPECT_EQ(instance->getRemainCount(), 5);
    // Asking again returns the same object, so the count isn't split over two records.
    EXPECT_EQ(user->getBattleInstance("X"), instance);
}

TEST(RkUserRecordsTest, UnlockingKeepsOneRecordPerIdWithTheHigherState) {
    RkUserTestEnv env;
    env.writeTables();
    NoticeRecorder notices;
    RkUserHooks::install(&notices);
    // The bridge is a singleton, so calls recorded by earlier tests have to be cleared before
    // counting.
    engine::JavaBridge::getInstance().reset();
    env.login(R"({"value": {"moduels": [{"id": 8, "state": 0}, {"id": 2, "state": 2}]}})");
    RkUserData* user = RkUserData::peekRkUserData();
    // The same unlock is added twice: the notice appears both times, but the GameEvent call is
    // made only for the first.
    for (int i = 0; i < 2; ++i)
        user->addModuelState(RkUserStateBase::createRkUserModuelState(1, 7));
    EXPECT_EQ(notices.notices,
              (std::vector<std::string>{"1|Seven is open|text", "1|Seven is open|text"}));
    EXPECT_EQ(engine::JavaBridge::getInstance().getCallsTo("GameEvent").size(), 1u);
    user->addModuelState(RkUserStateBase::createRkUserModuelState(1, 8));
    EXPECT_TRUE(user->isUnlock(8)) << "an unlock over a state-0 record counts";
    // Id 2 already has state 2, and adding state 1 must not lower it.
    user->addModuelState(RkUserStateBase::createRkUserModuelState(1, 2));
    EXPECT_EQ(user->getModuelStateById(2)->state.get(), 2) << "the higher state stays";
    EXPECT_EQ(engine::JavaBridge::getInstance().getCallsTo("GameEvent").size(), 1u);

    ASSERT_TRUE(user->SaveUserData());
    // Reloading from the file shows whether the second element for id 7 was really removed from
    // the document, not just from the list. Ids 8, 2 and 7 leave three rows.
    RkUserData::destroyRkUserData();
    RkUserData* again = RkUserData::getRkUserData();
    int sevens = 0;
    for (RkUserStateBase* s : again->moduel.getRows()) sevens += s->id.get() == 7;
    EXPECT_EQ(sevens, 1) << "the extra element left the document";
    EXPECT_EQ(again->moduel.size(), 3u);
    EXPECT_TRUE(again->isUnlock(8));
    // Uninstalled here because the hook points at the local notices object.
    RkUserHooks::install(nullptr);

    // Tutorial steps have their own list.
    RkUserStateBase* step = RkUserStateBase::createRkUserInductionState(1, 300);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(again->induction.size(), 1u);
    EXPECT_EQ(again->induction.at(0)->id.get(), 300);
}

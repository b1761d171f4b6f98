/*
 * Tests a player's buildings from the upgrade request to its completion, and what a new level
 * brings: unlocks, squads and production caps. The fixture logs in with a fixed server reply under
 * a fixed clock, and the tests then move the clock or set fields directly. An upgrade is running
 * while its end time text is set; it finishes either in resetData, once the clock reaches that
 * time, or at once through upspeed. The Java bridge and audio engine record calls, which lets the
 * tests check reported events and sounds.
 */
#include "Classes/data/RkUserBuild.h"

#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkUserClock.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserStateBase.h"
#include "Classes/data/RkUserTank.h"
#include "engine/AudioEngine.h"
#include "engine/JavaBridge.h"
#include "engine/Log.h"
#include "tests/data/RkUserTestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A fixed time in seconds, so end times can be compared as exact text whenever the tests run.
const long kNow = 1800000000;

// The expected numbers below rest on this reply: 60 diamonds cover a speed-up price of 51, one
// hero and one tank count against the caps, and id 5 starts locked with state 0.
const char* kReply =
    R"({"value": {"diamond": 60, "curr_peoples": 100, "curr_ammos": 1000, "curr_oil": 1000,
    "buildings": [{"name": "BUILDING_HEADQUARTERS", "level": 2}, {"name": "BUILDING_SOLDIER", "level": 2},
                  {"name": "BUILDING_GUNNERY_AND_TANK", "level": 3}, {"name": "BUILDING_SUPER", "level": 5}],
    "superHeros": [{"name": "Ann", "title": "SUPER_HERO_1001"}],
    "soldiers": [{"name": "Group 1", "title": "SOLDIER_A", "curr_peoples": 7, "peoples_max": 7}],
    "weapons": [{"name": "TANK_T1", "type": 401, "count": 1}],
    "moduels": [{"id": 1, "state": 1}, {"id": 2, "state": 1}, {"id": 5, "state": 0}],
    "config": {"configItems": [{"name": "playEffect", "value": "1"}]}}})";

class RkUserBuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.writeTables();
        RkUserTestEnv::setNow(kNow);
        // Both recorders are singletons, so calls left by an earlier test are dropped before
        // login. Tests that compare the full event list also rely on login sending no GameEvent.
        engine::JavaBridge::getInstance().reset();
        engine::AudioEngine::getInstance().reset();
        env.login(kReply);
        user = RkUserData::peekRkUserData();
        hq = user->getBuild(1);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use hq without
        // a null check.
        ASSERT_NE(hq, nullptr);
    }

    // Joins the first two arguments of each recorded call as "name|details", in the order the
    // calls were made. A call with fewer than two arguments makes at() throw instead of being left
    // out.
    std::vector<std::string> gameEvents() const {
        std::vector<std::string> out;
        for (const auto& call : engine::JavaBridge::getInstance().getCallsTo("GameEvent")) {
            out.push_back(call.args.at(0) + "|" + call.args.at(1));
        }
        return out;
    }

    int effectsPlayed(const std::string& path) const {
        int n = 0;
        for (const auto& call : engine::AudioEngine::getInstance().getCalls()) {
            // The comparison is a bool and adds 1 for a match, 0 otherwise.
            n += call.op == engine::AudioEngine::Op::PlayEffect && call.path == path;
        }
        return n;
    }

    // Counts from kNow, not from the current test clock, so moving the clock does not shift the
    // end. A negative value gives an end already passed. Nothing is paid or checked.
    void upgradeEndsIn(int seconds) {
        hq->upgrade_over_datetime.set(RkUserClock::localText(kNow + seconds));
    }

    RkUserTestEnv env;
    RkUserData* user = nullptr;
    RkUserBuild* hq = nullptr;
};

}  // namespace

// The first case is both upgrading and at the top level, yet reports 0, which shows that a running
// upgrade is tested before the level limit.
TEST_F(RkUserBuildTest, CanUpgradeReasonsInOrder) {
    const struct {
        const char* label;
        int level;
        bool upgrading;
        int people;
        int expectedWhy;  // 42: accepted, why untouched
    } cases[] = {
        {"upgrading at the top level", 10, true, 100, 0},
        {"idle at the top level", 10, false, 100, -1},
        {"short of costs", 2, false, 0, -2},
        {"next level locked", 8, false, 100, -3},
        {"accepted", 2, false, 100, 42},
    };
    for (const auto& c : cases) {
        hq->level.set(c.level);
        hq->upgrade_over_datetime.set(c.upgrading ? RkUserClock::localText(kNow + 60)
                                                  : std::string());
        user->curr_peoples.set(c.people);
        // A case with no people has no ammo or oil either, so it is short of all three costs at
        // once.
        user->curr_ammos.set(c.people == 0 ? 0 : 1000);
        user->curr_oil.set(c.people == 0 ? 0 : 1000);
        int why = 42;
        EXPECT_EQ(hq->canUpgrade(why), c.expectedWhy == 42) << c.label;
        EXPECT_EQ(why, c.expectedWhy) << c.label;
    }
    hq->level.set(8);
    EXPECT_EQ(hq->getLockDesc(), "Finish the campaign first");
    user->curr_peoples.set(0);
    user->curr_ammos.set(0);
    user->curr_oil.set(0);
    hq->level.set(2);
    // The list names each resource that falls short, not just the first; with three stocks at zero
    // it holds three codes, and their order is part of the expectation.
    std::vector<int> missing;
    EXPECT_FALSE(hq->canUpgradeConsume(missing));
    EXPECT_EQ(missing, (std::vector<int>{13, 2, 1}));

    RkUserBuild* unknown = RkUserBuild::createRkUserBuild("BUILDING_NONE", 1);
    int why = 42;
    EXPECT_FALSE(unknown->canUpgrade(why));
    EXPECT_EQ(why, -1) << "a building the tables lack cannot be upgraded";
    EXPECT_EQ(unknown->getLockDesc(), "");
}

TEST_F(RkUserBuildTest, SpeedUpPrice) {
    // The price is the share of time left, rounded up: 100 * 1801 / 3600 is about 50.03, so 51.
    // Level 9 has an upgrade time of 0, which must give price 0 and not a division by zero.
    const struct {
        const char* label;
        int level;
        int remaining;  // 0: idle
        int price;
    } cases[] = {
        {"1801 of 3600 seconds at 100", 2, 1801, 51},
        {"upgrade time 0", 9, 1801, 0},
        {"end already passed", 2, -30, 0},
        {"idle", 2, 0, 0},
    };
    for (const auto& c : cases) {
        hq->level.set(c.level);
        if (c.remaining == 0) {
            hq->upgrade_over_datetime.set(std::string());
        } else {
            upgradeEndsIn(c.remaining);
        }
        EXPECT_EQ(hq->getUpspeedConsumeMoney(), c.price) << c.label;
    }
    hq->level.set(2);
    upgradeEndsIn(1801);
    int why = 42;
    EXPECT_TRUE(hq->canUpspeed(why));
    // One diamond below the price of 51 is refused with -1. Without a running upgrade the reason
    // is 0, although the diamonds are still too few, so the idle check takes precedence.
    user->diamond.set(50);
    EXPECT_FALSE(hq->canUpspeed(why));
    EXPECT_EQ(why, -1);
    hq->upgrade_over_datetime.set(std::string());
    EXPECT_FALSE(hq->canUpspeed(why));
    EXPECT_EQ(why, 0);
}

TEST_F(RkUserBuildTest, UpgradePaysAndStartsTheClock) {
    EXPECT_EQ(hq->upgrade(), 1);
    // Costs leave the stocks at once: 5 people, 100 ammo and 150 oil. The level stays at 2 until
    // the upgrade completes, and the event therefore carries the old level.
    EXPECT_EQ(user->curr_peoples.get(), 95);
    EXPECT_EQ(user->curr_ammos.get(), 900);
    EXPECT_EQ(user->curr_oil.get(), 850);
    EXPECT_EQ(hq->upgrade_over_datetime.getString(), RkUserClock::localText(kNow + 3600));
    EXPECT_EQ(hq->level.get(), 2);
    EXPECT_EQ(gameEvents(),
              (std::vector<std::string>{"build_upgrade|buildId:BUILDING_HEADQUARTERS,level:2"}));
    EXPECT_EQ(hq->upgrade(), 0) << "already upgrading";
    // A refused second request must not charge again, so oil remains at 850.
    EXPECT_EQ(user->curr_oil.get(), 850);
}

TEST_F(RkUserBuildTest, UpkeepCompletesAtTheEndTimeAndNotBefore) {
    hq->level.set(3);
    upgradeEndsIn(10);
    RkUserEventCounter onLevel;
    RkUserEventCounter onState;
    user->buildingHeadpLevelChangeEvent.addEvent(&onLevel, &RkUserEventCounter::on);
    user->buildingHeadpStateChangeEvent.addEvent(&onState, &RkUserEventCounter::on);

    // One second before the end resetData changes nothing; at exactly kNow + 10 it completes, so
    // the end time itself counts as reached.
    RkUserTestEnv::setNow(kNow + 9);
    user->resetData();
    EXPECT_EQ(hq->level.get(), 3);
    EXPECT_TRUE(hq->isUpgrading());
    RkUserTestEnv::setNow(kNow + 10);
    user->resetData();
    EXPECT_EQ(hq->level.get(), 4);
    EXPECT_FALSE(hq->isUpgrading());
    EXPECT_TRUE(user->isUnlock(7)) << "level 4 unlocks the one id \"7\"";
    EXPECT_EQ(effectsPlayed("music/build_upgrade_end.ogg"), 1);
    EXPECT_EQ(onLevel.count, 1);
    EXPECT_EQ(onState.count, 1);
    EXPECT_EQ(gameEvents(), (std::vector<std::string>{"unlock|id:7"}))
        << "completion sends no building event";
    // The finished upgrade is no longer running, so another pass adds no level.
    user->resetData();
    EXPECT_EQ(hq->level.get(), 4);
    // The events were given pointers to these local counters, so both are released before the
    // counters go out of scope.
    user->buildingHeadpLevelChangeEvent.releaseEvent(&onLevel);
    user->buildingHeadpStateChangeEvent.releaseEvent(&onState);
}

TEST_F(RkUserBuildTest, SpeedUpReplyAfterTheUpkeepAddsNoSecondLevel) {
    hq->level.set(5);
    upgradeEndsIn(1);
    // Finishes the upgrade without waiting for the clock. Unlike the event sent when an upgrade
    // starts, this one carries the level just reached, 6.
    EXPECT_EQ(hq->upspeed(), 1);
    EXPECT_EQ(hq->level.get(), 6);
    EXPECT_TRUE(user->isUnlock(8));
    EXPECT_TRUE(user->isUnlock(9));
    EXPECT_EQ(gameEvents().back(), "build_speediness|buildId:BUILDING_HEADQUARTERS,level:6");

    // Now the clock wins the race: the end is kNow + 1 and the time kNow + 2, so resetData raises
    // the level to 7 first. The later upspeed must return 0 and send no event, or one upgrade
    // would count twice.
    upgradeEndsIn(1);
    RkUserTestEnv::setNow(kNow + 2);
    user->resetData();
    EXPECT_EQ(hq->level.get(), 7);
    const size_t events = gameEvents().size();
    EXPECT_EQ(hq->upspeed(), 0) << "the reply finds no upgrade running";
    EXPECT_EQ(hq->level.get(), 7);
    EXPECT_EQ(gameEvents().size(), events);
}

TEST_F(RkUserBuildTest, AnUnreadableEndTimeNeverCompletesByItself) {
    // The text is not empty, so an upgrade counts as running, but it cannot be read as a time.
    // Zero remaining seconds therefore does not prove that an upgrade is finished; completion by
    // the clock needs a readable end time.
    hq->upgrade_over_datetime.set("soon");
    user->resetData();
    EXPECT_EQ(hq->level.get(), 2);
    EXPECT_EQ(hq->getUpspeedConsumeMoney(), 0);
    EXPECT_EQ(hq->getRemainSeconds(), 0);
    EXPECT_EQ(hq->upspeed(), 1) << "the server's speed-up still finishes it";
    EXPECT_EQ(hq->level.get(), 3);
}

TEST_F(RkUserBuildTest, ArmyCampGrantsMissingSquads) {
    RkUserBuild* camp = user->getBuild(3);
    ASSERT_EQ(user->soldier.size(), 1u);
    // Setting the level is what triggers the grant. The player owns one SOLDIER_A squad, so only
    // the shortfall is added, a second SOLDIER_A and one SOLDIER_B, with group numbers carrying on
    // from 1.
    camp->level.set(3);
    std::vector<std::string> squads;
    for (RkUserSoldier* s : user->soldier.getRows())
        squads.push_back(s->title.getString() + "/" + s->name.getString());
    EXPECT_EQ(squads, (std::vector<std::string>{"SOLDIER_A/Group 1", "SOLDIER_A/Group 2",
                                                "SOLDIER_B/Group 3"}));
    EXPECT_EQ(user->curr_peoples.get(), 100) << "granted squads take no people";
    EXPECT_EQ(user->soldier.at(1)->curr_peoples.get(), 7);
    // A squad whose template is missing is logged and skipped, and the other squads are still
    // granted.
    EXPECT_TRUE(engine::LogCapture::contains("no soldier template \"SOLDIER_NONE\""));
    camp->level.set(4);
    EXPECT_EQ(user->soldier.size(), 3u) << "a row asking for fewer removes nothing";

    // Binding the file tops up as well.
    ASSERT_TRUE(user->SaveUserData());
    // The pointers user, hq and camp belong to the data destroyed here, so the expectations below
    // fetch the user data again.
    RkUserData::destroyRkUserData();
    env.login(R"({"value": {"buildings": [{"name": "BUILDING_SOLDIER", "level": 3}]}})");
    EXPECT_EQ(RkUserData::peekRkUserData()->getSoldierCount("SOLDIER_A"), 2);
    EXPECT_EQ(RkUserData::peekRkUserData()->getSoldierCount("SOLDIER_B"), 1);
}

TEST_F(RkUserBuildTest, CapsFollowLocksAndLevels) {
    EXPECT_EQ(user->getRemainCanGetFactoryWeaponCount(), 0)
        << "the factory is locked, one tank owned";
    int why = 0;
    EXPECT_FALSE(user->canProductionTank("TANK_T2", why));
    EXPECT_EQ(why, 1);
    // Ann is the one hero owned, and 6 - 1 leaves 5.
    EXPECT_EQ(user->getRemainCanGetSuperCount(), 5) << "6 heroes at level 5, one owned";
    EXPECT_FALSE(user->isUnLockBuild(5));
    EXPECT_FALSE(user->isCanUpgradeBuilding(5));
    EXPECT_TRUE(user->isCanUpgradeBuilding(1));

    user->unLockBuild(5);
    EXPECT_TRUE(user->isUnLockBuild(5));
    // Unlocking leaves the building at level 1, so the test sets the level it needs by hand.
    EXPECT_EQ(user->getBuild(5)->level.get(), 1);
    user->getBuild(5)->level.set(3);
    EXPECT_EQ(user->getRemainCanGetFactoryWeaponCount(), 1) << "2 at level 3, one tank owned";
    // A tank still in production takes up a place too: the cap of 2 minus TANK_T1 and the new
    // TANK_T2 leaves 0.
    RkUserTank::createRkUserTank(RkArmamentData::getRkArmamentData()->getTank("TANK_T2"), 60);
    EXPECT_EQ(user->getRemainCanGetFactoryWeaponCount(), 0);
    // Level 9 raises the cap, so the refusal now comes from the TANK_T2 in production. TANK_T1 is
    // allowed although one is owned, which shows that owning a tank does not block another of the
    // same name.
    user->getBuild(5)->level.set(9);
    EXPECT_FALSE(user->canProductionTank("TANK_T2", why));
    EXPECT_EQ(why, 2) << "one of that name is being made";
    EXPECT_TRUE(user->canProductionTank("TANK_T1", why));
}

/*
 * Checks the user store from login reply to saved file and back. A test builds its own
 * RkUserTestEnv, feeds it a JSON reply or a ready-made user.xml, then reads the store through
 * RkUserData's static accessors. The recorders below subscribe to properties and event sources, so
 * a test can check how often a change is raised, with what value and in what order. The store
 * keeps plain pointers to subscribers that live on the test's stack, so these are released before
 * they go out of scope.
 */
#include "Classes/data/RkUserData.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkLegionData.h"
#include "Classes/data/RkPVPData.h"
#include "Classes/data/RkUserBattle.h"
#include "Classes/data/RkUserBuild.h"
#include "Classes/data/RkUserClock.h"
#include "Classes/data/RkUserGift.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserSoldierFighting.h"
#include "Classes/data/RkUserStateBase.h"
#include "Classes/data/RkUserTank.h"
#include "Classes/data/RkUserWeapon.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "engine/Log.h"
#include "tests/data/RkUserTestEnv.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Records every value raised on one int property.
class IntRecorder : public engine::Ref {
public:
    // An event that isn't an int event is recorded as -1 rather than dropped, so a property
    // raising the wrong type fails the comparison of values instead of passing unseen.
    void on(engine::Ref* event) {
        auto* e = dynamic_cast<RkAutoDataEvent<int>*>(event);
        values.push_back(e ? e->getValue() : -1);
    }
    std::vector<int> values;
};

// Records the order in which store sources are raised; drops its
// subscriptions when it goes.
class Order : public engine::Ref {
public:
    // The sources are held as raw pointers and must outlive this object. Declaring an Order after
    // the environment ensures that, because locals are destroyed in reverse order.
    ~Order() override {
        for (RkEventHandlerBase* source : sources) source->releaseEvent(this);
    }
    // A handler receives only the event, not its source, so each label needs a handler of its own.
    // The label is pushed first, so size 1 picks on0, size 2 on1 and anything larger on2. Three
    // sources are the limit: a fourth would be reported under the third label.
    void watch(RkEventHandlerBase& source, const std::string& label) {
        labels.push_back(label);
        sources.push_back(&source);
        source.addEvent(this, labels.size() == 1
                                  ? &Order::on0
                                  : (labels.size() == 2 ? &Order::on1 : &Order::on2));
    }
    void on0(engine::Ref*) { seen.push_back(labels[0]); }
    void on1(engine::Ref*) { seen.push_back(labels[1]); }
    void on2(engine::Ref*) { seen.push_back(labels[2]); }
    std::vector<std::string> labels;
    std::vector<std::string> seen;
    std::vector<RkEventHandlerBase*> sources;
};

RkUserData* midGame(RkUserTestEnv& env) {
    return env.loggedIn(RkUserTestEnv::fixture("login_reply_midgame.json"));
}

// Several tests lean on these figures: 980 of 1000 people leaves room for 20, the hero lacks 10 HP
// and add_hp gives 7, and the modules are out of order with id 3 twice. Changing a number here
// shifts the expected values in those tests.
const char* kSmallReply =
    R"({"value": {"id": "u7", "diamond": 40, "curr_peoples": 980, "peoples_max": 1000,
    "exp": 150, "level": 3,
    "buildings": [{"name": "BUILDING_SOLDIER", "level": 2}, {"name": "BUILDING_HEADQUARTERS", "level": 2}],
    "superHeros": [{"id": 1, "name": "Ann", "title": "SUPER_HERO_1001", "weapon_name": "", "maxHp": 100, "hp": 90}],
    "everyDayGift": {"everyDayGiftItems": [{"activity_id": 3, "state": 0}]},
    "moduels": [{"id": 7, "state": 1}, {"id": 3, "state": 1}, {"id": 5, "state": 0}, {"id": 3, "state": 2}],
    "config": {"configItems": [{"name": "add_hp", "value": "7"}, {"name": "odd", "value": "12abc"},
                               {"name": "playEffect", "value": "1"}, {"name": "battle_max_people", "value": "9"}]}}})";

}  // namespace

// Changes one thing of nearly every kind, saves, drops the store and loads it again. The later
// checks therefore read what went through the file, not what was left in memory.
TEST(RkUserDataTest, MidGameRecordRoundTripsThroughTheStore) {
    RkUserTestEnv env;
    RkUserData* user = midGame(env);
    EXPECT_EQ(user->diamond.get(), 1250);
    EXPECT_EQ(user->nickname.getString(), "Sergeant Lee");
    EXPECT_EQ(user->building.size(), 8u);
    EXPECT_EQ(user->super.size(), 20u);
    EXPECT_EQ(user->soldier.size(), 30u);
    EXPECT_EQ(user->weapons.size(), 200u);
    EXPECT_EQ(user->tanks.size(), 9u);
    EXPECT_EQ(user->moduel.size(), 100u);
    EXPECT_EQ(user->name.getString(), "Major") << "merit title of exp 48210";
    EXPECT_EQ(user->battleMaxPeople.get(), 12);
    EXPECT_NE(user->pvp.getObject(), nullptr);
    EXPECT_NE(user->soldier_fighting.getObject(), nullptr);
    EXPECT_TRUE(user->playMusic.get());
    EXPECT_FALSE(user->playEffect.get());

    IntRecorder oil;
    user->curr_oil.addEvent(&oil, &IntRecorder::on);
    user->curr_oil.set(777);
    EXPECT_EQ(oil.values, std::vector<int>{777}) << "one event with the new value";
    // The fixture starts at 640 people, so 640 + 50 gives the 690 expected after the reload.
    EXPECT_EQ(user->addCurrPeoples(50, true), 50);
    RkUserWeapon::createRkUserWeapon("WEAPON_M1", 4);
    RkUserWeapon::createRkUserWeapon("WEAPON_NEW", 2);
    user->removeWeapon("WEAPON_M2", 1);
    user->addBattleStar("GROUP_9", "BATTLE_9_1", 3);
    user->addModuelState(RkUserStateBase::createRkUserModuelState(1, 4242));
    RkUserTank::createRkUserTank(RkArmamentData::getRkArmamentData()->getTank("TANK_T3"), 30);
    RkUserGunnery::createRkUserGunnery(RkArmamentData::getRkArmamentData()->getGunnery("GUN_G1"),
                                       0);
    user->super.at(0)->curr_hp.set(12);
    user->removeSuperByTempId(-1);
    // The counts are taken before the store is destroyed, since user can't be used afterwards to
    // compare with the reloaded one.
    const int weaponM1 = user->getWeaponCount("WEAPON_M1");
    const int weaponM2 = user->getWeaponCount("WEAPON_M2");
    // The release has to come before destroyRkUserData, while the property that holds the
    // subscription still exists.
    user->curr_oil.releaseEvent(&oil);
    ASSERT_TRUE(user->SaveUserData());
    const std::string saved = env.readWritable("user.xml");

    // With the instance gone, the next getRkUserData builds a new store from user.xml instead of
    // handing back the one already in memory.
    RkUserData::destroyRkUserData();
    RkUserData* again = RkUserData::getRkUserData();
    // Saving straight after loading and comparing the whole text catches defaults written back,
    // rows reordered or elements dropped while binding, which the single value checks below could
    // miss.
    ASSERT_TRUE(again->SaveUserData());
    EXPECT_EQ(env.readWritable("user.xml"), saved) << "binding the saved file changes nothing";
    EXPECT_EQ(again->curr_oil.get(), 777);
    EXPECT_EQ(again->curr_peoples.get(), 690);
    EXPECT_EQ(again->getWeaponCount("WEAPON_M1"), weaponM1);
    EXPECT_EQ(again->getWeaponCount("WEAPON_M2"), weaponM2);
    EXPECT_EQ(again->getWeaponCount("WEAPON_NEW"), 2);
    ASSERT_NE(again->getUserBattle("GROUP_9"), nullptr);
    EXPECT_EQ(again->getUserBattle("GROUP_9")->getBattleItem("BATTLE_9_1")->star.get(), 3);
    EXPECT_TRUE(again->isUnlock(4242));
    EXPECT_EQ(again->tanks.size(), 10u);
    EXPECT_EQ(again->gunnerys.size(), 1u) << "guns keep their own element";
    EXPECT_EQ(again->super.at(0)->curr_hp.get(), 12);
    // The fixture's 100 modules plus the new id 4242 make 101; the tanks likewise go from 9 to 10.
    EXPECT_EQ(again->moduel.size(), 101u);
}

TEST(RkUserDataTest, ASecondLoginParsesTheNewFileOnce) {
    RkUserTestEnv env;
    RkUserData* user = env.loggedIn(R"({"value": {"diamond": 1}})");
    class Parses : public engine::Ref {
    public:
        // A null entry stands for an event of another type, so the comparison with getDocument
        // would fail on it.
        void on(engine::Ref* event) {
            auto* e = dynamic_cast<RkAutoDataEvent<tinyxml2::XMLDocument*>*>(event);
            documents.push_back(e ? e->getValue() : nullptr);
        }
        std::vector<tinyxml2::XMLDocument*> documents;
    } parses;
    RkEventHandlerBase source;
    source.addEvent(&parses, &Parses::on);
    // The source is attached after the first login, so only the parse made by the second one is
    // counted.
    user->setDocumentEventSource(&source);
    env.login(R"({"value": {"diamond": 2}})");
    // Detached before the checks because source is a local: the store would otherwise keep a
    // pointer to it after the test returns.
    user->setDocumentEventSource(nullptr);
    ASSERT_EQ(parses.documents.size(), 1u);
    EXPECT_EQ(parses.documents[0], user->getDocument())
        << "the store is bound to the document it parsed";
    EXPECT_EQ(user->diamond.get(), 2);
    EXPECT_EQ(RkUserData::peekRkUserData(), user);
}

// Each login binds the store to a new file; the one it replaced is freed
// once every row is bound anew, and the rows read the new file.
TEST(RkUserDataTest, ALoginFreesTheFileItReplaces) {
    RkUserTestEnv env;
    RkUserData* user = midGame(env);
    EXPECT_EQ(user->getReplacedDocumentCount(), 0u);
    // Three rounds show that replaced documents don't pile up: the count must be back at 0 after
    // each login, not just after the first.
    for (int diamonds : {7, 8, 9}) {
        env.login(R"({"value": {"diamond": )" + std::to_string(diamonds) +
                  R"(, "superHeros": [{"name": "Ann", "title": "SUPER_HERO_1001", "hp": 5}],
                      "weapons": [{"name": "TANK_T1", "type": 401, "count": 2}]}})");
        EXPECT_EQ(user->getReplacedDocumentCount(), 0u);
        EXPECT_EQ(user->diamond.get(), diamonds);
        ASSERT_EQ(user->super.size(), 1u);
        EXPECT_EQ(user->super.at(0)->curr_hp.get(), 5);
        // A single weapons entry of type 401 with count 2 turns into two tank rows.
        EXPECT_EQ(user->tanks.size(), 2u);
        // A row still tied to the old document would point into freed memory, so its element must
        // belong to the document now in use.
        EXPECT_EQ(user->super.at(0)->getXmlRoot()->GetDocument(), user->getDocument());
    }
    EXPECT_TRUE(user->SaveUserData());
}

TEST(RkUserDataTest, LoginBindsOneDocumentThatTheSaveWrites) {
    RkUserTestEnv env;
    env.writeTables();
    // First login: the store is made by it. Second login: it already exists.
    for (int diamond : {11, 22}) {
        env.login(std::string(R"({"value": {"diamond": )") + std::to_string(diamond) + "}}");
        RkUserData* user = RkUserData::peekRkUserData();
        EXPECT_EQ(user->diamond.get(), diamond);
        // The value differs per round, 110 and then 220, so the second search can't be satisfied
        // by text written in the first.
        user->curr_oil.set(diamond * 10);
        ASSERT_TRUE(user->SaveUserData());
        EXPECT_NE(
            env.readWritable("user.xml").find("curr_oil=\"" + std::to_string(diamond * 10) + "\""),
            std::string::npos);
        // New rows land in the document that is saved.
        RkUserWeapon::createRkUserWeapon("WEAPON_X", diamond);
        ASSERT_TRUE(user->SaveUserData());
        EXPECT_NE(env.readWritable("user.xml").find("WEAPON_X"), std::string::npos);
    }
}

TEST(RkUserDataTest, AFailedSaveKeepsTheLastFileAndSaysSo) {
    RkUserTestEnv env;
    RkUserData* user = env.loggedIn(R"({"value": {"diamond": 11, "curr_oil": 5}})");
    const std::string before = env.readWritable("user.xml");
    user->curr_oil.set(99);
    // A directory where the temporary file must go makes the write fail.
    ASSERT_EQ(::mkdir((env.userFile() + ".tmp").c_str(), 0700), 0);
    EXPECT_FALSE(user->SaveUserData());
    EXPECT_TRUE(engine::LogCapture::contains("file save error! "));
    EXPECT_EQ(env.readWritable("user.xml"), before);
    // The directory has to go before the retry, because the save needs that same path for its
    // temporary file.
    ASSERT_EQ(::rmdir((env.userFile() + ".tmp").c_str()), 0);
    EXPECT_TRUE(user->SaveUserData());
    EXPECT_NE(env.readWritable("user.xml").find("curr_oil=\"99\""), std::string::npos);
}

// Loads the file directly, without a login, and then calls methods that would normally rely on a
// user element. They must answer with zero, null or false instead of crashing.
TEST(RkUserDataTest, BadFilesBindToAnEmptyRecord) {
    const struct {
        const char* label;
        const char* file;
    } cases[] = {
        {"empty file", ""},
        {"no user element", "<config><config/></config>"},
        {"truncated",
         "<config>\n  <user diamond=\"5\" curr_oil=\"3\">\n    <building>\n      <build "
         "name=\"BUILD"},
        {"not xml", "{\"value\": 1}"},
    };
    for (const auto& c : cases) {
        // A fresh environment per case makes getRkUserData read that case's file rather than reuse
        // the store of the previous one.
        RkUserTestEnv env;
        env.writeTables();
        env.writeWritable("user.xml", c.file);
        RkUserData* user = RkUserData::getRkUserData();
        // The truncated case matters here: its text already holds a user and the start of a
        // building, yet nothing of the half-read file may show up as a row.
        EXPECT_EQ(user->building.size(), 0u) << c.label;
        EXPECT_EQ(user->super.size(), 0u) << c.label;
        EXPECT_EQ(user->getBuild(1), nullptr) << c.label;
        EXPECT_FALSE(user->isCanUpgradeBuilding(3)) << c.label;
        EXPECT_EQ(user->getRemainCanGetFactoryWeaponCount(), 0) << c.label;
        // With no record to attach a row to, creation yields null, so callers have to check the
        // result.
        EXPECT_EQ(RkUserWeapon::createRkUserWeapon("WEAPON_M1", 1), nullptr) << c.label;
        // Only the absence of a crash is tested here. getBattleInstance on the next line differs
        // from the weapon call: it still returns an object, with a count of 0.
        user->addBattleStar("G", "B", 2);
        ASSERT_NE(user->getBattleInstance("X"), nullptr) << c.label;
        EXPECT_EQ(user->getBattleInstance("X")->count.get(), 0) << c.label;
        EXPECT_FALSE(user->isHaveCanGetFirstPayGift()) << c.label;
        user->resetData();
        EXPECT_FALSE(user->isHaveCanSignIn()) << c.label;
        EXPECT_EQ(user->getConfigData("add_hp"), 0) << c.label;
    }
}

// Covers one mismatch per field: a bool and a string where numbers belong, an object and a string
// in place of lists, non-object list entries, and a list in place of the config object. Each reads
// as zero or as an empty list, and the login still completes.
TEST(RkUserDataTest, WrongTypesInTheReplyBindToAnEmptyRecord) {
    RkUserTestEnv env;
    RkUserData* user = env.loggedIn(
        R"({"value": {"diamond": true, "curr_oil": "x", "buildings": {"a": 1}, "superHeros": "no",
                 "moduels": [null, 3], "config": []}})");
    EXPECT_EQ(user->diamond.get(), 0);
    EXPECT_EQ(user->curr_oil.get(), 0);
    EXPECT_TRUE(user->building.empty());
    EXPECT_TRUE(user->super.empty());
    EXPECT_TRUE(user->moduel.empty());
    EXPECT_TRUE(user->config.empty());
}

TEST(RkUserDataTest, UnitsWithoutTemplateAreSkippedWithALogLine) {
    RkUserTestEnv env;
    RkUserData* user = env.loggedIn(
        R"({"value": {"superHeros": [{"name": "Ghost", "title": "SUPER_GONE"}, {"name": "Ann", "title": "SUPER_HERO_1002"}],
                 "soldiers": [{"name": "Group 1", "title": "SOLDIER_GONE"}]}})");
    // The hero without a template gets no row, so Ann, second in the reply, sits at index 0.
    ASSERT_EQ(user->super.size(), 1u);
    EXPECT_EQ(user->super.at(0)->name.getString(), "Ann");
    // The reply gives no oil for Ann; the 5 comes from the template SUPER_HERO_1002.
    EXPECT_EQ(user->super.at(0)->oil.get(), 5) << "the template's figures are taken";
    EXPECT_TRUE(user->soldier.empty());
    EXPECT_TRUE(
        engine::LogCapture::contains("no template \"SUPER_GONE\" for hero \"Ghost\"; skipped"));
    EXPECT_TRUE(engine::LogCapture::contains("no template \"SOLDIER_GONE\" for squad \"Group 1\""));
    ASSERT_TRUE(user->SaveUserData());
    // Skipping affects only the rows in memory. The element stays in the document, so a save
    // writes the hero back out.
    EXPECT_NE(env.readWritable("user.xml").find("SUPER_GONE"), std::string::npos)
        << "nothing is lost";
}

// Each resetData call on a wounded hero lowers the countdown by one; the call that finds it at 0
// heals by add_hp and sets it to 60 again. One heal thus takes 61 calls.
TEST(RkUserDataTest, HeroHpComesBackEverySixtyFirstCall) {
    RkUserTestEnv env;
    RkUserData* user = env.loggedIn(kSmallReply);
    RkUserSuper* hero = user->super.at(0);
    ASSERT_EQ(hero->getMaxHp(), 100);
    for (int i = 0; i < 60; ++i) user->resetData();
    EXPECT_EQ(hero->curr_hp.get(), 90);
    EXPECT_EQ(hero->hpCountdown, 0);
    user->resetData();
    // 90 + 7 from the add_hp setting.
    EXPECT_EQ(hero->curr_hp.get(), 97);
    EXPECT_EQ(hero->hpCountdown, 60);
    // Another full cycle of 61 calls: 97 + 7 would be 104, so the result shows the cap at 100.
    for (int i = 0; i < 61; ++i) user->resetData();
    EXPECT_EQ(hero->curr_hp.get(), 100) << "capped at the maximum";
    // 17 is an arbitrary value that neither a decrement nor a restart at 60 would leave in place.
    hero->hpCountdown = 17;
    user->resetData();
    EXPECT_EQ(hero->hpCountdown, 17) << "a hero at full HP keeps its countdown";
}

TEST(RkUserDataTest, UpkeepRunsGunsThenTanksThenBuildings) {
    RkUserTestEnv env;
    env.writeTables();
    // The clock is fixed before the login and before any end time is derived, so the test doesn't
    // depend on the real time.
    RkUserTestEnv::setNow(1800000000);
    env.login(kSmallReply);
    RkUserData* user = RkUserData::peekRkUserData();
    RkUserGunnery* gun = RkUserGunnery::createRkUserGunnery(
        RkArmamentData::getRkArmamentData()->getGunnery("GUN_G1"), 5);
    RkUserTank* tank =
        RkUserTank::createRkUserTank(RkArmamentData::getRkArmamentData()->getTank("TANK_T1"), 5);
    RkUserBuild* hq = user->getBuild(1);
    // The upgrade ends five seconds after the fixed time. Once the clock moves to 1800000005, a
    // single resetData call has gun, tank and building to handle, and the order of their events
    // shows the order of the steps.
    hq->upgrade_over_datetime.set(RkUserClock::localText(1800000005));
    Order order;
    order.watch(gun->time.getEventHandler(), "gun");
    order.watch(tank->time.getEventHandler(), "tank");
    order.watch(user->buildingHeadpLevelChangeEvent, "building");
    RkUserTestEnv::setNow(1800000005);
    user->resetData();
    EXPECT_EQ(order.seen, (std::vector<std::string>{"gun", "tank", "building"}));
}

// Groups small rules that need no setup beyond kSmallReply: the people cap, medal icon limits,
// settings parsing, module sorting and the title that follows experience.
TEST(RkUserDataTest, PeopleMedalsSettingsAndModuleOrder) {
    RkUserTestEnv env;
    RkUserData* user = env.loggedIn(kSmallReply);
    // Without ignoreCap, 980 + 50 stops at 1000 and returns the 20 really added. A count already
    // above the cap, 1030, isn't pulled down to it; the call adds 0. A negative n subtracts, 10 -
    // 4 = 6, and returns -4.
    const struct {
        int current;
        int n;
        bool ignoreCap;
        int after;
        int added;
    } people[] = {{980, 50, false, 1000, 20},
                  {980, 50, true, 1030, 50},
                  {1030, 10, false, 1030, 0},
                  {10, -4, false, 6, -4}};
    for (const auto& p : people) {
        user->curr_peoples.set(p.current);
        EXPECT_EQ(user->addCurrPeoples(p.n, p.ignoreCap), p.added) << p.current << "+" << p.n;
        EXPECT_EQ(user->curr_peoples.get(), p.after) << p.current << "+" << p.n;
    }
    EXPECT_TRUE(engine::LogCapture::contains("addCurrPeoples before:980"));
    EXPECT_TRUE(engine::LogCapture::contains("addCurrPeoples after :1000"));

    // The values sit on both sides of each limit: 1000 and 5000 already belong to the higher icon.
    const struct {
        int medal;
        const char* icon;
    } medals[] = {{999, "image/icon/icon_medal.png"},
                  {1000, "image/icon/icon_medal1.png"},
                  {4999, "image/icon/icon_medal1.png"},
                  {5000, "image/icon/icon_medal2.png"}};
    for (const auto& m : medals) {
        user->medal.set(m.medal);
        EXPECT_STREQ(user->getIconByMedal(), m.icon) << m.medal;
    }

    // Settings arrive as text. "12abc" yields its leading digits, 12, and a name that isn't in the
    // list yields 0.
    EXPECT_EQ(user->getConfigData("add_hp"), 7);
    EXPECT_EQ(user->getConfigData("odd"), 12);
    EXPECT_EQ(user->getConfigData("missing"), 0);
    EXPECT_EQ(user->battleMaxPeople.get(), 9);
    // kSmallReply has no playMusic item, and the switch then reads as off.
    EXPECT_FALSE(user->playMusic.get());
    EXPECT_TRUE(user->playEffect.get());

    std::vector<std::pair<int, int>> states;
    for (RkUserStateBase* s : user->moduel.getRows())
        states.emplace_back(s->id.get(), s->state.get());
    // The reply lists ids 7, 3, 5, 3. Rows come out by ascending id, and both records with id 3
    // are kept, state 1 ahead of state 2: a login doesn't merge duplicates.
    EXPECT_EQ(states, (std::vector<std::pair<int, int>>{{3, 1}, {3, 2}, {5, 0}, {7, 1}}));

    EXPECT_EQ(user->name.getString(), "Corporal");
    // Setting exp is enough to change the title; no separate refresh call is needed.
    user->exp.set(350);
    EXPECT_EQ(user->name.getString(), "Sergeant");
}

TEST(RkUserDataTest, StoreEventsFollowTheirRecords) {
    RkUserTestEnv env;
    RkUserData* user = env.loggedIn(kSmallReply);
    Order levels;
    levels.watch(user->buildingSoldierLevelChangeEvent, "soldier level");
    levels.watch(user->buildingLevelChangeEvent, "any level");
    levels.watch(user->buildingHeadpStateChangeEvent, "headquarters state");
    // Build 3 is the soldier building and build 1 the headquarters. A level change raises the
    // event of that kind first and the general one second; setting the upgrade end time raises
    // only the state event among those watched.
    user->getBuild(3)->level.set(3);
    user->getBuild(1)->upgrade_over_datetime.set("2030-01-01 00:00:00");
    EXPECT_EQ(levels.seen,
              (std::vector<std::string>{"soldier level", "any level", "headquarters state"}));

    Order gifts;
    gifts.watch(user->everydayGiftStateChangeEvent, "everyday");
    gifts.watch(user->activityGiftStateChangeEvent, "activity");
    // One change of a gift's state reaches two store events, the everyday one before the general
    // activity one.
    user->everyday_gift.at(0)->state.set(1);
    EXPECT_EQ(gifts.seen, (std::vector<std::string>{"everyday", "activity"}));

    // Kinds the record lacks subscribe nothing.
    EXPECT_EQ(user->buildingSuperLevelChangeEvent.getEventFunctionCount(), 0);
    EXPECT_EQ(user->getBuild(2), nullptr);
}

TEST(RkUserDataTest, LegionReplyIsReadWithChecks) {
    RkUserTestEnv env;
    RkUserData* user = env.loggedIn(kSmallReply);
    RkUserEventCounter seen;
    user->legionData.event.addEvent(&seen, &RkUserEventCounter::on);

    // Every part has a wrong shape: a number for the legion, an object for the member list, a
    // number among the applicants. Only the applicant object survives, and its numeric id 9 is
    // read as the text "9".
    rapidjson::Document bad =
        RkUserTestEnv::json(R"({"legion": 5, "teammates": {"id": 1}, "ApplyFor": [7, {"id": 9}]})");
    user->saveLegionData(bad);
    ASSERT_NE(user->legionData.get(), nullptr);
    EXPECT_EQ(seen.count, 1) << "the first reply makes the record";
    EXPECT_EQ(user->legionData.get()->getLegion()->id.get(), 0);
    EXPECT_TRUE(user->legionData.get()->getMembers().empty());
    ASSERT_EQ(user->legionData.get()->getApplicants().size(), 1u);
    EXPECT_EQ(user->legionData.get()->getApplicants()[0]->id.get().text, "9");

    rapidjson::Document good = RkUserTestEnv::json(
        R"({"legion": {"id": 12, "name": "Wolves", "icon": "w.png"}, "guildName": "G", "guildPlace": 3,
            "totalPlace": 40, "teammates": [{"id": "a", "name": "A", "res": "r1"}, {"id": "b", "name": "B"}]})");
    user->saveLegionData(good);
    RkLegionData* legion = user->legionData.get();
    // Still 1: the second reply fills the record that already exists, so the event for making it
    // isn't raised again.
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(legion->getLegion()->name.get().text, "Wolves");
    EXPECT_EQ(legion->getLegion()->totalPlace.get(), 40);
    ASSERT_EQ(legion->getMembers().size(), 2u);
    EXPECT_EQ(legion->getMembers()[0]->getLegion(), legion->getLegion());
    EXPECT_TRUE(legion->getApplicants().empty()) << "a second reply replaces both lists";
    // seen is destroyed before env, so the subscription has to end here.
    user->legionData.event.releaseEvent(&seen);
}

TEST(RkUserDataTest, SoundSwitchesFollowTheSettingsOnceTheFileIsLoaded) {
    RkUserTestEnv env;
    env.writeTables();
    env.login(R"({"value": {"config": {"configItems": [{"name": "playEffect", "value": "0"}]}}})");
    // A result of -1 means that no sound was started. The setting is already "0" at this point but
    // has no effect until the flag is set.
    EXPECT_NE(RkUtility::playEffect("build_upgrade_end"), -1)
        << "before the login marks the file loaded";
    RkGameSceneBase::setCanLoadXML(true);
    EXPECT_EQ(RkUtility::playEffect("build_upgrade_end"), -1);
    RkUserData::peekRkUserData()->playEffect.set(true);
    EXPECT_NE(RkUtility::playEffect("build_upgrade_end"), -1);
    // The flag is static and would carry over into later tests, so it's put back.
    RkGameSceneBase::setCanLoadXML(false);
}

// An operation that wrote its property in steps would raise several events, some with intermediate
// values. Comparing the whole list of recorded values rules that out.
TEST(RkUserDataTest, EachOperationRaisesOneChangeWithTheNewValue) {
    RkUserTestEnv env;
    RkUserData* user = midGame(env);
    RkUserWeapon* m1 = user->getWeapon("WEAPON_M1");
    ASSERT_NE(m1, nullptr);
    const int stock = m1->count.get();
    // Puts the battle at one star first, so the item exists to be watched and the case with 3
    // stars is a real increase.
    user->addBattleStar("GROUP_0", "BATTLE_0_0", 1);
    RkUserBattleItem* battle = user->getUserBattle("GROUP_0")->getBattleItem("BATTLE_0_0");
    // The cases share one store and depend on their order: people go 640, 650, 600, and the weapon
    // count goes to stock + 3 and then, minus 5, to stock - 2.
    const struct {
        const char* label;
        RkDataPropertyTemplate<int>& property;
        std::function<void()> change;
        int expected;
    } cases[] = {
        {"people reward", user->curr_peoples, [&] { user->addCurrPeoples(10, true); }, 650},
        {"people paid", user->curr_peoples, [&] { user->consumePeoples(50); }, 600},
        {"weapons added", m1->count, [&] { RkUserWeapon::createRkUserWeapon("WEAPON_M1", 3); },
         stock + 3},
        {"weapons taken", m1->count, [&] { user->removeWeapon("WEAPON_M1", 5); }, stock - 2},
        {"more stars", battle->star, [&] { user->addBattleStar("GROUP_0", "BATTLE_0_0", 3); }, 3},
        {"player level", user->level, [&] { user->upgrade(); }, 28},
    };
    for (const auto& c : cases) {
        IntRecorder recorder;
        c.property.addEvent(&recorder, &IntRecorder::on);
        c.change();
        EXPECT_EQ(recorder.values, std::vector<int>{c.expected}) << c.label;
        // Ends the subscription before the recorder leaves the loop body; the next case may change
        // the same property.
        c.property.releaseEvent(&recorder);
    }
    IntRecorder stars;
    battle->star.addEvent(&stars, &IntRecorder::on);
    user->addBattleStar("GROUP_0", "BATTLE_0_0", 2);
    EXPECT_TRUE(stars.values.empty()) << "fewer stars change nothing";
    battle->star.releaseEvent(&stars);
}

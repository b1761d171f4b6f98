/*
 * Checks the player's owned units against small, known tables: weapon stock, unit stats,
 * production time, line-up copies and the making of new squads and heroes. The fixture writes the
 * tables, fixes the clock and binds a JSON reply as the player record; the tests then change that
 * record through the store and its units and read the result back. Units and store share state:
 * loading or unloading a weapon moves the stock, and creating a squad or hero uses up the player's
 * people. Line-up copies are separate objects, tied to the owned units by a shared deployment id.
 */
#include "Classes/data/RkUserSoldier.h"

#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkSoldierData.h"
#include "Classes/data/RkSuperData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSkill.h"
#include "Classes/data/RkUserSoldierFighting.h"
#include "Classes/data/RkUserTank.h"
#include "Classes/data/RkUserWeapon.h"
#include "engine/Log.h"
#include "tests/data/RkUserTestEnv.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The clock stands still at this second, so remaining times come out exact; the tank test steps it
// by hand to kNow + 119 and kNow + 120.
const long kNow = 1800000000;

// Tests pick squads by position and heroes by name, so the order of the soldiers matters. Group
// 1's offsets all differ, so mixing up two of them changes a stat. Group 3 has no men, Group 4 is
// short of men and carries no weapon, Ann is wounded, and the weapon stock has no entry for
// WEAPON_MG.
const char* kReply = R"({"value": {"curr_peoples": 100,
    "buildings": [{"name": "BUILDING_GUNNERY_AND_TANK", "level": 9}],
    "moduels": [{"id": 5, "state": 1}, {"id": 1, "state": 1}],
    "superHeros": [{"name": "Ann", "title": "SUPER_HERO_1001", "weapon_name": "WEAPON_M1", "maxHp": 0, "hp": 80},
                   {"name": "Bob", "title": "SUPER_HERO_1002", "weapon_name": "", "maxHp": 100, "hp": 100, "curr_peoples": 1}],
    "soldiers": [{"name": "Group 1", "title": "SOLDIER_A", "weapon_name": "WEAPON_M1", "curr_peoples": 7,
                  "peoples_max": 7, "hp_off": 1, "def_off": 2, "speed_off": 0.5, "dodge_off": 3, "att_off": 4,
                  "hit_off": 5, "att": 50, "def": 20, "hit": 7, "hp": 100, "soldier_skills": [{"name": "SKILL_9", "level": 2}]},
                 {"name": "Group 2", "title": "SOLDIER_B", "weapon_name": "WEAPON_MG", "curr_peoples": 7, "peoples_max": 7},
                 {"name": "Group 3", "title": "SOLDIER_A", "weapon_name": "WEAPON_M1", "curr_peoples": 0, "peoples_max": 7},
                 {"name": "Group 4", "title": "SOLDIER_MEDIC", "type": 16, "curr_peoples": 3, "peoples_max": 7}],
    "weapons": [{"name": "WEAPON_M1", "count": 3}, {"name": "WEAPON_M10", "count": 1}]}})";

// Gives each test a freshly bound player record, since the tests change stock, people and lists
// freely.
class RkUserSoldierTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables go first because the player record that login binds reads them, and the clock
        // is fixed before login so that binding already sees the test's time.
        env.writeTables();
        RkUserTestEnv::setNow(kNow);
        env.login(kReply);
        user = RkUserData::peekRkUserData();
        // The tests index squads 0 to 3; a record bound with fewer stops here instead of in a
        // failed at().
        ASSERT_EQ(user->soldier.size(), 4u);
    }

    RkUserTestEnv env;
    // Borrowed from the store and set only once login has run; the fixture does not release it.
    RkUserData* user = nullptr;
};

}  // namespace

// Seven men with a light weapon hand back 4, not 7 (the stock goes from 3 to 7). The heavy-weapon
// squad, also seven men, hands back a single one, and a squad without men hands back none.
TEST_F(RkUserSoldierTest, UnloadingReturnsWeaponsToTheStock) {
    const struct {
        const char* label;
        size_t squad;
        const char* weapon;
        int before;
        int after;
    } cases[] = {
        {"7 men, light weapon", 0, "WEAPON_M1", 3, 7},
        {"heavy weapon", 1, "WEAPON_MG", 0, 1},
        {"empty squad", 2, "WEAPON_M1", 3, 3},
    };
    for (const auto& c : cases) {
        // Brings the stock to the case's starting figure whatever the case before left. WEAPON_M1
        // stands at 7 after the first case, so the third removes 4 to be back at 3.
        user->removeWeapon(c.weapon, user->getWeaponCount(c.weapon) - c.before);
        user->soldier.at(c.squad)->unloadWeapon();
        EXPECT_EQ(user->getWeaponCount(c.weapon), c.after) << c.label;
    }
    RkUserSuper* ann = user->getUserSuper("Ann");
    // With the stock emptied first, the 1 found afterwards can only be Ann's weapon: a hero hands
    // back exactly one.
    user->removeWeapon("WEAPON_M1", user->getWeaponCount("WEAPON_M1"));
    ann->unloadWeapon();
    EXPECT_EQ(ann->curr_hp.get(), 0) << "80 less the weapon's 100, not below 0";
    EXPECT_EQ(user->getWeaponCount("WEAPON_M1"), 1);
    // Counting the entries, not one weapon's stock, also catches an entry added under Bob's empty
    // weapon name.
    const size_t entries = user->weapons.size();
    user->getUserSuper("Bob")->unloadWeapon();
    EXPECT_EQ(user->weapons.size(), entries) << "a hero without a weapon returns nothing";
}

TEST_F(RkUserSoldierTest, LoadingTakesFromTheStock) {
    RkUserSuper* bob = user->getUserSuper("Bob");
    // Bob has 100 hp and WEAPON_M1 brings another 100; his one weapon takes the stock from 3 to 2.
    bob->loadWeapon("WEAPON_M1");
    EXPECT_EQ(bob->curr_hp.get(), 200) << "the weapon's hp is added";
    EXPECT_EQ(user->getWeaponCount("WEAPON_M1"), 2);
    // The medic squad has 3 men and the stock holds 1, so loading leaves 1 - 3 = -2. Loading does
    // not refuse when the stock is short; a caller that needs enough weapons has to check before.
    RkUserSoldier* squad = user->soldier.at(3);
    squad->loadWeapon("WEAPON_M10");
    EXPECT_EQ(user->getWeaponCount("WEAPON_M10"), -2)
        << "one per man, and the stock may go below 0";
}

TEST_F(RkUserSoldierTest, StatsAddWeaponAndOffsets) {
    RkUserSoldier* squad = user->soldier.at(0);
    // In numbers: 60 + 15 + 10 = 85. The squad's own att_off and hit_off are not part of this
    // total, while getAtt() and getHit() below do include them.
    EXPECT_EQ(squad->getTotalAtt(), 85) << "(50+10) + (60*25)/100 + (7+3)";
    EXPECT_EQ(squad->getHp(), 100 + 1 + 100);
    EXPECT_EQ(squad->getDef(), 20 + 2 + 5);
    EXPECT_EQ(squad->getAtt(), 50 + 4 + 10);
    EXPECT_EQ(squad->getHit(), 7 + 5 + 3);
    // The record gives Group 1 no speed, so the base is 0 and only the offset and the weapon
    // count.
    EXPECT_FLOAT_EQ(squad->getSpeed(), 0.0f + 0.5f + 0.5f);
    // The squad's attack figures, 64 and 85, both lie under the 100 that the table sets for level
    // 1, and the level is still 1 rather than 0.
    EXPECT_EQ(squad->getAttLevel(), 1);
    // The name is set directly to one the weapon table lacks. The middle term is then 10, not the
    // 12 that 25 percent of 50 would give, so the percentage also changes when the weapon row is
    // gone.
    squad->weapon_name.set("WEAPON_NONE");
    EXPECT_EQ(squad->getTotalAtt(), 50 + 10 + 7) << "a missing weapon row adds nothing";
    EXPECT_EQ(squad->getHp(), 101);
}

TEST_F(RkUserSoldierTest, WeaponStockByExactName) {
    // Removing 5 from 3 leaves a debt of 2, and the 4 added next are set against it: -2 + 4 = 2.
    user->removeWeapon("WEAPON_M1", 5);
    EXPECT_EQ(user->getWeaponCount("WEAPON_M1"), -2);
    RkUserWeapon::createRkUserWeapon("WEAPON_M1", 4);
    EXPECT_EQ(user->getWeaponCount("WEAPON_M1"), 2);
    EXPECT_EQ(user->getWeaponCount("WEAPON_M10"), 1) << "M1 does not add to M10";
    bool ok = false;
    // Unlike removeWeapon, this call reports through ok and fails on an empty stock: the single
    // WEAPON_M10 goes the first time, and the second call finds none.
    user->removeOnceWeapon("WEAPON_M10", ok);
    EXPECT_TRUE(ok);
    user->removeOnceWeapon("WEAPON_M10", ok);
    EXPECT_FALSE(ok);
    // An entry whose name has no table row can sit in the stock; the unlocked list must skip it,
    // as there is no lock to look up. WEAPON_M1 is listed because its lock_id 1 is among the
    // modules the reply opens.
    RkUserWeapon::createRkUserWeapon("WEAPON_UNKNOWN", 1);
    std::vector<RkUserWeapon*> unlocked;
    user->getUnlockWeapons(unlocked);
    ASSERT_EQ(unlocked.size(), 1u) << "M10 is locked; the unknown entry has no row";
    EXPECT_EQ(unlocked[0]->name.getString(), "WEAPON_M1");
}

TEST_F(RkUserSoldierTest, TanksLeaveProductionWhenTheirEndPasses) {
    // The row says 90 seconds but the tank is created with 120 left. The time field shows the
    // row's 90 until resetData() works out what remains from the clock.
    RkArmamentBase* row = RkArmamentData::getRkArmamentData()->getTank("TANK_T2");
    RkUserTank* tank = RkUserTank::createRkUserTank(row, 120);
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->time.get(), 90) << "the row's figure until the first upkeep";
    std::vector<RkUserTank*> normal;
    user->getNormalTanks(normal);
    EXPECT_TRUE(normal.empty());
    // With false the count leaves out tanks still in production, with true it includes them.
    EXPECT_EQ(user->getTankCount("TANK_T2", false), 0);
    EXPECT_EQ(user->getTankCount("TANK_T2", true), 1);
    // One second before the end the tank still counts as in production; at exactly 120 seconds it
    // is finished. The clock alone changes nothing: resetData() has to run to carry the new time
    // into the tank.
    RkUserTestEnv::setNow(kNow + 119);
    user->resetData();
    EXPECT_EQ(tank->time.get(), 1);
    user->getNormalTanks(normal);
    EXPECT_TRUE(normal.empty());
    RkUserTestEnv::setNow(kNow + 120);
    user->resetData();
    EXPECT_EQ(tank->time.get(), 0);
    user->getNormalTanks(normal);
    EXPECT_EQ(normal.size(), 1u);
    EXPECT_TRUE(tank->canProduction());
}

// A line-up copy must match its owned unit in the attributes the battle reads, live under the
// line-up's element and stay out of the player's lists. The second half follows the deployment ids
// that lead from a copy back to its owned unit.
TEST_F(RkUserSoldierTest, LineUpCopiesAndDeploymentIds) {
    RkUserSoldierFighting* lineUp = user->soldier_fighting.getObject();
    ASSERT_NE(lineUp, nullptr);
    RkUserSoldier* squad = user->soldier.at(0);
    RkUserSoldier* copy =
        RkUserSoldier::createRkUserSoldier(*squad, lineUp->soldier.getXmlElement());
    ASSERT_NE(copy, nullptr);
    // The title names the unit template the battle makes the members from.
    for (const char* key : {"hp_off", "def_off", "speed_off", "dodge_off", "att_off", "hit_off",
                            "curr_merit", "title"}) {
        // EXPECT_STREQ also accepts two null pointers, so an attribute missing from both elements
        // passes as equal.
        EXPECT_STREQ(copy->getXmlRoot()->Attribute(key), squad->getXmlRoot()->Attribute(key))
            << key;
    }
    EXPECT_EQ(copy->title.getString(), squad->title.getString());
    EXPECT_EQ(copy->getXmlRoot()->Parent(), lineUp->soldier.getXmlElement());
    EXPECT_EQ(copy->skills.size(), 1u);
    EXPECT_EQ(user->soldier.size(), 4u) << "a copy joins no list";
    RkUserSuper* hero =
        RkUserSuper::createRkUserSuper(*user->getUserSuper("Ann"), lineUp->super.getXmlElement());
    // The copy keeps Ann's 80 hp: binding her weapon again must not add its 100, as loadWeapon
    // would.
    EXPECT_EQ(hero->curr_hp.get(), 80);
    EXPECT_EQ(hero->type.get(), user->getUserSuper("Ann")->type.get())
        << "the weapon sets the type as it did";

    std::set<int> ids;
    for (int i = 0; i < 50; ++i) {
        const int id = user->newTempId();
        EXPECT_GT(id, 0);
        ids.insert(id);
        // The first id goes to the squad and its copy, so the other 49 are drawn while it is in
        // use and must not repeat it.
        if (i == 0) {
            squad->tempId = id;
            copy->tempId = id;
        }
    }
    EXPECT_EQ(ids.size(), 50u);
    const int id = squad->tempId;
    // Squad and copy carry the same id, but the lookup finds the owned squad because the copy is
    // in no list.
    EXPECT_EQ(user->getSoldierByTempId(id), squad);
    // Units that are not deployed hold -1, so a write-back with an id of 0 or below must change
    // nothing; otherwise it could hit a unit that never fought.
    user->clearSoldierPeoplesByTempId(-1);
    user->removeSuperByTempId(0);
    EXPECT_EQ(squad->curr_peoples.get(), 7);
    EXPECT_EQ(user->super.size(), 2u);
    user->clearSoldierPeoplesByTempId(id);
    EXPECT_EQ(squad->curr_peoples.get(), 0);
    EXPECT_EQ(squad->level.get(), 1);

    RkUserSuper* ann = user->getUserSuper("Ann");
    ann->tempId = 777;
    RkUserEventCounter removed;
    user->super.getRemovedEvent().addEvent(&removed, &RkUserEventCounter::on);
    // Taken before the removal, so the check afterwards does not have to go through the removed
    // hero.
    tinyxml2::XMLElement* element = ann->getXmlRoot();
    user->removeSuperByTempId(777);
    EXPECT_EQ(removed.count, 1);
    EXPECT_EQ(user->super.size(), 1u);
    EXPECT_EQ(element->Parent(), user->super.getXmlElement())
        << "the element stays in the document";
    user->clearAllSoldierTempId();
    EXPECT_EQ(squad->tempId, -1);
    // The counter is a local object; it has to leave the event before it goes out of scope, or the
    // event would keep a dangling pointer.
    user->super.getRemovedEvent().releaseEvent(&removed);
    // The copies belong to no list, so the test releases them itself.
    copy->release();
    hero->release();
}

// The battle writes losses back to owned tanks and guns through the
// deployment ids their line-up copies share.
TEST_F(RkUserSoldierTest, TankAndGunLineUpCopiesAndWriteBack) {
    RkArmamentData* tables = RkArmamentData::getRkArmamentData();
    RkUserTank* first = RkUserTank::createRkUserTank(tables->getTank("TANK_T1"), 0);
    RkUserTank* second = RkUserTank::createRkUserTank(tables->getTank("TANK_T2"), 0);
    RkUserGunnery* gun = RkUserGunnery::createRkUserGunnery(tables->getGunnery("GUN_G1"), 30);
    ASSERT_TRUE(first && second && gun);
    ASSERT_EQ(user->tanks.size(), 2u);
    ASSERT_EQ(user->gunnerys.size(), 1u);

    RkUserSoldierFighting* lineUp = user->soldier_fighting.getObject();
    ASSERT_NE(lineUp, nullptr);
    RkUserTank* tankCopy = RkUserTank::createRkUserTank(*first, lineUp->tanks.getXmlElement());
    RkUserGunnery* gunCopy =
        RkUserGunnery::createRkUserGunnery(*gun, lineUp->gunnerys.getXmlElement());
    ASSERT_TRUE(tankCopy && gunCopy);
    EXPECT_STREQ(tankCopy->getXmlRoot()->Name(), "tank");
    EXPECT_STREQ(gunCopy->getXmlRoot()->Name(), "gunnery");
    EXPECT_EQ(tankCopy->getXmlRoot()->Parent(), lineUp->tanks.getXmlElement());
    for (const char* key : {"id", "name", "lock_id", "icon", "type", "hp", "def", "speed", "dodge",
                            "att", "hit", "att_angle", "oil", "ammos", "time", "peoples"}) {
        EXPECT_STREQ(tankCopy->getXmlRoot()->Attribute(key), first->getXmlRoot()->Attribute(key))
            << key;
        EXPECT_STREQ(gunCopy->getXmlRoot()->Attribute(key), gun->getXmlRoot()->Attribute(key))
            << key;
    }
    // A copy shares the table row of its original instead of holding one of its own.
    EXPECT_EQ(tankCopy->getTemplate(), first->getTemplate());
    EXPECT_EQ(gunCopy->getTemplate(), tables->getGunnery("GUN_G1"));
    EXPECT_EQ(user->tanks.size(), 2u) << "a copy joins no list";
    EXPECT_EQ(user->gunnerys.size(), 1u);

    // The second tank gets an id but no copy; it shows that removing the first by id leaves its
    // neighbour alone.
    first->tempId = tankCopy->tempId = user->newTempId();
    second->tempId = user->newTempId();
    gun->tempId = gunCopy->tempId = user->newTempId();
    EXPECT_EQ(user->getTankByTempId(first->tempId), first);
    EXPECT_EQ(user->getGunneryByTempId(gun->tempId), gun);
    EXPECT_NE(first->tempId, second->tempId);

    // Ids of 0 and below name nothing.
    user->removeTankByTempId(0);
    user->removeTankByTempId(-1);
    user->removeGunneryByTempId(-1);
    EXPECT_EQ(user->tanks.size(), 2u);
    EXPECT_EQ(user->gunnerys.size(), 1u);

    // A tank lost in battle leaves the list; its element stays in the file.
    RkUserEventCounter removed;
    user->tanks.getRemovedEvent().addEvent(&removed, &RkUserEventCounter::on);
    tinyxml2::XMLElement* lost = first->getXmlRoot();
    // The id is read from the copy, as the battle would do it, and the owned tank is the one that
    // goes.
    user->removeTankByTempId(tankCopy->tempId);
    EXPECT_EQ(removed.count, 1);
    ASSERT_EQ(user->tanks.size(), 1u);
    EXPECT_EQ(user->tanks.at(0), second);
    EXPECT_EQ(lost->Parent(), user->tanks.getXmlElement());
    user->tanks.getRemovedEvent().releaseEvent(&removed);
    user->removeGunneryByTempId(gunCopy->tempId);
    EXPECT_TRUE(user->gunnerys.empty());

    user->clearAllTankTempId();
    EXPECT_EQ(second->tempId, -1);
    // The lookup itself does not turn down -1: it finds any tank that is not deployed. Only the
    // removing calls ignore ids of 0 and below, so callers of the lookup must check the id first.
    EXPECT_EQ(user->getTankByTempId(-1), second);
    tankCopy->release();
    gunCopy->release();
}

TEST_F(RkUserSoldierTest, SquadFiltersAndCreation) {
    std::vector<RkUserSoldier*> usable;
    // Groups 1 and 2 pass the strict filter. With false the count rises by just one, so one of the
    // two kinds left out here stays out in both modes.
    user->getCanUseUserSoldiers(usable, true);
    EXPECT_EQ(usable.size(), 2u) << "the empty squad and the medics are left out";
    usable.clear();
    user->getCanUseUserSoldiers(usable, false);
    EXPECT_EQ(usable.size(), 3u);
    // Groups 3 and 4 are short of men, and Ann is wounded.
    EXPECT_TRUE(user->hasSoldierNotFullPeople());
    EXPECT_TRUE(user->hasSuperNotFullHP());

    // A new squad arrives at full strength and pays for it: SOLDIER_A needs 7 people, so 100
    // becomes 93. The hero below costs one more, which leaves 92.
    RkUserSoldier* fresh = RkUserSoldier::createRkUserSoldier(
        RkSoldierData::getRkSoldierData()->getSoldier("SOLDIER_A"), true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(user->curr_peoples.get(), 93);
    EXPECT_EQ(fresh->curr_peoples.get(), 7);
    EXPECT_EQ(fresh->level.get(), 1);
    EXPECT_TRUE(fresh->isHaveSkill("SKILL_1"));
    // Whole names only: the start of a learned name is not a skill learned.
    EXPECT_FALSE(fresh->isHaveSkill("SKILL_"));
    RkUserSuper* hero = RkUserSuper::createRkUserSuper(
        RkSuperData::getRkSuperData()->getSuper("SUPER_HERO_1003"), "Cid", "h2");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->curr_hp.get(), hero->getMaxHp());
    EXPECT_EQ(hero->head_img.getString(), "h2");
    EXPECT_EQ(user->curr_peoples.get(), 92);
    EXPECT_TRUE(engine::LogCapture::contains("RkUserSuper skill count:1"));
}

// Binding a unit rewrites its type from its weapon (rifles make 11); a new
// hero is of type 1 whichever weapon its template gives it.
TEST_F(RkUserSoldierTest, ANewHeroIsOfTypeOneWhateverItsWeapon) {
    RkSuperTemplate* superTemplate = RkSuperData::getRkSuperData()->getSuper("SUPER_HERO_1004");
    ASSERT_NE(superTemplate, nullptr);
    for (const char* weapon : {"WEAPON_M1", "WEAPON_M10", "WEAPON_MG", ""}) {
        SCOPED_TRACE(weapon);
        // Changes the loaded table row itself, so the next hero made from it gets this weapon. The
        // four rounds cover weapon types 1, 2 and 101 and no weapon.
        superTemplate->weapon_name.set(RkStringStruct(weapon));
        RkUserSuper* hero = RkUserSuper::createRkUserSuper(superTemplate, "Dee", "h3");
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->type.get(), 1);
        EXPECT_EQ(hero->weapon_name.getString(), weapon);
        EXPECT_EQ(hero->title.getString(), "SUPER_HERO_1004");
    }
}

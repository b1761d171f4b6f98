/*
 * Tests which weapons a unit is offered and what happens when one is equipped. The offer is first
 * checked alone, through the list function, and then through the dialog from tap to request
 * 120001, client data and stored record. The stock is looked at when the dialog opens and again
 * when a weapon is tapped, so both moments have a refusal test. Stock set by the tests changes
 * only the client's data.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/base/RkDialogEquipWeapon.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserWeapon.h"
#include "Classes/framework/RkDialogBase.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkWidgetImageShowLightEffect.h"
#include "engine/ui/ScrollView.h"
#include "server/GameServer.h"
#include "tests/Utility/RkEventRecorder.h"
#include "tests/base/RkSampleHomeTest.h"

namespace {

class RkEquipDialogTest : public RkVeteranHomeTest {
protected:
    size_t sent(int type) const { return game->server()->requests().ofType(type).size(); }
    static RkUserData* user() { return RkUserData::getRkUserData(); }
    // A weapon the user has no entry for gets one with count 0 first, so a case can name any
    // weapon.
    static void setStock(const std::string& name, int count) {
        RkUserWeapon* entry = user()->getWeapon(name);
        if (!entry) entry = RkUserWeapon::createRkUserWeapon(name, 0);
        entry->count.set(count);
    }
    // The names keep the order of the list, and the vectors are compared element by element, so
    // the expected names must stand in that same order.
    static std::vector<std::string> offers(const RkSoldierBase* unit) {
        std::vector<RkUserWeapon*> list;
        RkDialogEquipWeapon::getUserCanChangeWeapons(list, unit);
        std::vector<std::string> names;
        for (RkUserWeapon* entry : list) names.push_back(entry->name.getString());
        return names;
    }
};

// The squad's weapon and men, the stock, and what it is offered.
struct OfferCase {
    const char* weapon;
    int men;
    // Weapons not named here keep the count an earlier case gave them, so the order of the cases
    // matters.
    std::vector<std::pair<const char*, int>> stock;
    std::vector<std::string> offered;
};

TEST_F(RkEquipDialogTest, OffersEnoughOfEachOtherWeaponOfTheSameWeight) {
    // A second heavy weapon: the springfield as a machine gun of kind 102.
    std::ifstream in(std::string(RK_RES_DIR) + "/xml/weapon.xml");
    std::stringstream text;
    text << in.rdbuf();
    std::string weapons = text.str();
    // The pattern cannot cross a closing bracket, so it stays within the springfield's own tag. $1
    // puts back the text before the type, and the other attributes are untouched.
    weapons = std::regex_replace(
        weapons, std::regex("(name=\"WEAPON_springfield\"[^>]*?)type=\"2\""), "$1type=\"102\"");
    ASSERT_NE(weapons.find("type=\"102\""), std::string::npos);
    // Written before reachHome(), so that the game starts with the changed table.
    game->writeAsset("xml/weapon.xml", weapons);
    reachHome();
    RkUserSoldier* squad = user()->getUserSoldier("Group 1");
    ASSERT_NE(squad, nullptr);

    // The fourth case shows the carried stock: it sets only 3 thompsons, but the 3 bazookas of the
    // third case are still there and are offered too. The 5 springfields also remain and are left
    // out, being heavy.
    const OfferCase cases[] = {
        // A heavy-weapon squad of 3 takes one spare heavy weapon; rifles do not suit it.
        {"WEAPON_browning",
         3,
         {{"WEAPON_springfield", 1}, {"WEAPON_browning", 5}, {"WEAPON_thompson", 9}},
         {"WEAPON_springfield"}},
        {"WEAPON_browning", 3, {{"WEAPON_springfield", 0}}, {}},
        // A rifle squad of 3 needs 3 of a weapon; its own garand is never offered.
        {"WEAPON_garand",
         3,
         {{"WEAPON_thompson", 2},
          {"WEAPON_garand", 10},
          {"WEAPON_bazooka", 3},
          {"WEAPON_springfield", 5}},
         {"WEAPON_bazooka"}},
        {"WEAPON_garand", 3, {{"WEAPON_thompson", 3}}, {"WEAPON_thompson", "WEAPON_bazooka"}},
        {"WEAPON_garand", 1, {{"WEAPON_thompson", 1}, {"WEAPON_bazooka", 0}}, {"WEAPON_thompson"}},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(std::string(c.weapon) + " x" + std::to_string(c.men));
        // Weapon and head count are set directly on the one squad, so the cases need no equip
        // request between them.
        squad->weapon_name.set(RkStringStruct(c.weapon));
        squad->curr_peoples.set(c.men);
        for (const auto& entry : c.stock) setStock(entry.first, entry.second);
        EXPECT_EQ(offers(squad), c.offered);
    }
}

TEST_F(RkEquipDialogTest, AHeroChangesWeaponAndItsCurrentHpFollowsTheWeapons) {
    reachHome();
    RkUserSuper* hero = user()->getUserSuper("Zhang");
    ASSERT_NE(hero, nullptr);
    // The hero's own 300 plus 20 from the thompson it carries.
    ASSERT_EQ(hero->curr_hp.get(), 320);
    RkDialogEquipWeapon* dialog = RkDialogEquipWeapon::openFor(hero, home());
    ASSERT_NE(dialog, nullptr);
    // Registered before the tap, so that the single event of this change is counted.
    RkEventRecorder<RkSoldierBase*> equipped;
    dialog->getEquipEventSource().addEvent(&equipped, &RkEventRecorder<RkSoldierBase*>::onEvent);
    game->advanceSeconds(0.5);
    auto* grid = dynamic_cast<engine::ui::ScrollView*>(game->findNode("srollWeapon"));
    ASSERT_NE(grid, nullptr);
    // Garand and bazooka in one row of the six cells.
    EXPECT_EQ(grid->innerContainer()->children().size(), 6u);
    EXPECT_NE(game->findNode("widgetEquipWeapon_WEAPON_garand"), nullptr);
    EXPECT_NE(game->findNode("widgetEquipWeapon_WEAPON_bazooka"), nullptr);
    // The hero's present weapon is not offered, although the stock holds some of it.
    EXPECT_EQ(game->findNode("widgetEquipWeapon_WEAPON_thompson"), nullptr);
    EXPECT_EQ(game->textOf("widgetEquipWeapon_WEAPON_garand/txtCount"), "10");

    tapAndWait("widgetEquipWeapon_WEAPON_garand/btnEquip");
    ASSERT_TRUE(game->waitForReplies(120001));
    game->advanceSeconds(1.0);
    EXPECT_EQ(hero->weapon_name.getString(), "WEAPON_garand");
    // 320 less the thompson's 20, plus the garand's 10.
    EXPECT_EQ(hero->curr_hp.get(), 310);
    // The thompson taken off goes back into stock, and one of the 10 garands leaves it.
    EXPECT_EQ(user()->getWeaponCount("WEAPON_thompson"), 3);
    EXPECT_EQ(user()->getWeaponCount("WEAPON_garand"), 9);
    ASSERT_EQ(equipped.seen.size(), 1u);
    EXPECT_EQ(equipped.seen[0], hero);
    EXPECT_FALSE(game->effectsPlayed("music/equip_weapon.ogg").empty());
    EXPECT_TRUE(analyticsCarry("WEAPON_garand:1"));
    // The light effect hangs on the scene and not on the dialog, which is already gone at this
    // point.
    EXPECT_NE(RkGameSceneBase::getNextScene()->childByTag(RkWidgetImageShowLightEffect::kTag),
              nullptr);
    EXPECT_EQ(game->findNode("srollWeapon"), nullptr);

    const std::string stored = storedRecord();
    // Compared as raw text, so the order of the keys counts as well as the values. The hp of 310
    // may exceed maxHp because it includes the weapon's 10.
    EXPECT_NE(stored.find("\"weapon_name\":\"WEAPON_garand\",\"curr_peoples\":1,\"peoples_max\":1,"
                          "\"maxHp\":300,\"hp\":310"),
              std::string::npos)
        << stored;
    EXPECT_NE(stored.find("{\"name\":\"WEAPON_thompson\",\"count\":3}"), std::string::npos);
    EXPECT_NE(stored.find("{\"name\":\"WEAPON_garand\",\"count\":9}"), std::string::npos);
    game->advanceSeconds(3.0);
    game->assertIdle();
}

TEST_F(RkEquipDialogTest, StockThatFellWhileTheDialogWasOpenIsRefusedWithoutARequest) {
    reachHome();
    RkUserSuper* hero = user()->getUserSuper("Zhang");
    ASSERT_NE(RkDialogEquipWeapon::openFor(hero, home()), nullptr);
    game->advanceSeconds(0.5);
    // Lowered after the cells were built, so the garand can still be tapped and the check at the
    // tap has to catch it.
    setStock("WEAPON_garand", 0);
    tapAndWait("widgetEquipWeapon_WEAPON_garand/btnEquip");
    game->advanceSeconds(0.5);
    EXPECT_EQ(sent(120001), 0u);
    ASSERT_FALSE(game->notices().empty());
    EXPECT_EQ(game->notices().back(), "Not enough weapons");
    EXPECT_EQ(hero->weapon_name.getString(), "WEAPON_thompson");
    // A refusal leaves the dialog open, so it has to be closed by hand before the idle check.
    tapAndWait("DialogEquipWeapon/btnClose");
    game->advanceSeconds(1.0);
    EXPECT_EQ(RkDialogBase::getCurrDialog(), nullptr);
    game->assertIdle();
}

TEST_F(RkEquipDialogTest, NothingToChangeToShowsANoticeAndOpensNoDialog) {
    reachHome();
    RkUserSuper* hero = user()->getUserSuper("Zhang");
    // The hero carries a thompson, which is never offered to it, so emptying these two leaves
    // nothing to choose.
    setStock("WEAPON_garand", 0);
    setStock("WEAPON_bazooka", 0);
    EXPECT_EQ(RkDialogEquipWeapon::openFor(hero, home()), nullptr);
    game->advanceFrames(1);
    ASSERT_FALSE(game->notices().empty());
    EXPECT_EQ(game->notices().back(), "No weapon to change to");
    EXPECT_EQ(RkDialogBase::getCurrDialog(), nullptr);
    game->assertIdle();
}

}  // namespace

/*
 * Checks what things cost and what rewards give, against a fake player and fake hooks instead of
 * the running game. The fixture writes small tables to a temporary root; a test then builds cost
 * or reward rows from a snippet of XML, sets the player's holdings, calls the row and looks at the
 * changed holdings and the notices recorded by the hooks. Reward rows keep the amount they have
 * drawn, so the order of calls on one row matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Classes/data/RkAwardItem.h"
#include "Classes/data/RkBuildingData.h"
#include "Classes/data/RkConsumeItem.h"
#include "Classes/data/RkShopData.h"
#include "engine/Log.h"
#include "tests/data/RkDataFakes.h"
#include "tests/data/RkDataRows.h"
#include "tests/data/RkDataTestEnv.h"

namespace {

using Costs = RkDataRows<RkConsumeItem>;
using Awards = RkDataRows<RkAwardItem>;

// env is declared first, so the temporary root exists before the fakes are built and is removed
// after they are gone.
class EconomyTest : public ::testing::Test {
protected:
    // Only writes files. A test can therefore replace a table, as the one on notice texts does, as
    // long as it writes before anything asks for that table.
    void SetUp() override {
        env.writeAsset("xml/config.xml", RkDataTestEnv::file(R"(<strings>
  <s name="GAME_OIL" value="Oil"/><s name="GAME_PEOPLES" value="People"/>
  <s name="MSG_GET_AWARD_FORMAT" value="Got %s x%d"/>
  <s name="MSG_GET_AWARD_SUPER_FORMAT" value="%s joined"/>
  <s name="MSG_GET_AWARD_WEAPON_FORMAT" value="Got %s x%d"/>
  <s name="MSG_GET_AWARD_TANK_FORMAT" value="Got %s x%d"/>
  <s name="MSG_GET_AWARD_UNLOCK_FORMAT" value="Unlocked %s"/>
  <s name="WEAPON_M1_NAME" value="M1 rifle"/><s name="TANK_sherman_NAME" value="Sherman"/>
</strings>)"));
        env.writeAsset(
            "xml/weapon.xml",
            RkDataTestEnv::file(R"(<tanks><item name="TANK_sherman" type="402"/></tanks>)"));
        env.writeAsset("xml/super.xml",
                       RkDataTestEnv::file(R"(<supers><item name="SUPER_li_1001"/></supers>)"));
        env.writeAsset(
            "xml/module.xml",
            RkDataTestEnv::file(R"(<modules><item id="42" unlock_desc="The factory"/></modules>)"));
    }

    RkDataTestEnv env;
    FakePlayer player;
    FakeHooks hooks;
};

TEST_F(EconomyTest, ScaledAmountsAreFloored) {
    Costs costs(
        R"(<item type="1" num="7"/><item type="1" num="-3"/><item type="1" num="2000000000"/>)");
    struct Case {
        size_t row;
        float multiplier;
        int amount;
    };
    // 7 times 0.5 is 3.5 and gives 3; 7 times 1.5 is 10.5 and gives 10. The doubled 2000000000
    // would be 4000000000, which does not fit an int. A negative row and a negative multiplier
    // both end at 0, so a cost can never add to the player's holdings.
    const Case cases[] = {{0, 0.5f, 3},
                          {0, 1.0f, 7},
                          {0, 0.0f, 0},
                          {0, 1.5f, 10},
                          // never negative, and held at INT_MAX
                          {1, 0.5f, 0},
                          {2, 2.0f, INT_MAX},
                          {2, -2.0f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(costs.at(c.row)->getNum(c.multiplier), c.amount) << c.multiplier;
    EXPECT_TRUE(costs.at(0)->canConsume(0.0f));  // a cost scaled by 0 is always met
}

TEST_F(EconomyTest, CanConsumeAllListsEveryCodeThatCannotBePaid) {
    player.resources = {{1, 80}, {2, 10}};
    Costs costs(R"(<item type="1" num="100"/><item type="2" num="50"/>)");
    std::vector<int> missing;
    EXPECT_FALSE(RkConsumeItem::canConsumeAll(costs.list, missing, 1.0f));
    // Both codes are listed, so the check goes on after the first shortfall and a caller can name
    // everything that is lacking at once.
    EXPECT_EQ(missing, (std::vector<int>{1, 2}));
    missing.clear();
    // At a tenth the costs are 10 and 5, which holdings of 80 and 10 cover.
    EXPECT_TRUE(RkConsumeItem::canConsumeAll(costs.list, missing, 0.1f));
    EXPECT_TRUE(missing.empty());
}

TEST_F(EconomyTest, CostRulesByCode) {
    // Codes 1, 2, 3, 13 and 14 compare an amount, and holding exactly the amount is enough. Code 5
    // asks for a hero by title, 11 for a building of at least the given level, and 15 for a module
    // whose state is 1; module 8 is on record with state 0 and does not count. The remaining codes
    // are refused even for an amount of 0, so it is the code that decides and not the amount.
    player.resources = {{1, 5}, {2, 5}, {3, 5}, {13, 5}, {14, 5}};
    player.heroTitles = {"SUPER_li_1001"};
    player.buildings = {{"BUILDING_SOLDIER", 3}};
    player.modules = {{7, 1}, {8, 0}};
    struct Case {
        const char* item;
        bool payable;
    };
    const Case cases[] = {
        {R"(type="1" num="5")", true},
        {R"(type="2" num="6")", false},
        {R"(type="3" num="5")", true},
        {R"(type="13" num="5")", true},
        {R"(type="14" num="6")", false},
        {R"(type="5" value="SUPER_li_1001")", true},
        {R"(type="5" value="SUPER_li")", false},  // exact title
        {R"(type="11" value="BUILDING_SOLDIER" num="3")", true},
        {R"(type="11" value="BUILDING_SOLDIER" num="4")", false},
        {R"(type="11" value="BUILDING_SOL" num="1")", false},  // exact building name
        {R"(type="15" value="7")", true},
        {R"(type="15" value="8")", false},
        {R"(type="4" num="0")", false},
        {R"(type="6" num="0")", false},
        {R"(type="7" num="0")", false},
        {R"(type="8" num="0")", false},
        {R"(type="9" num="0")", false},
        {R"(type="10" num="0")", false},
        {R"(type="12" num="0")", false},
        {R"(type="99" num="0")", false},
    };
    for (const Case& c : cases) {
        Costs costs("<item " + std::string(c.item) + "/>");
        EXPECT_EQ(costs.at(0)->canConsume(1.0f), c.payable) << c.item;
    }
    // The row of code 1 can be paid from the 5 held and must not appear in the result. The others
    // come out in row order.
    Costs never(
        R"(<item type="4"/><item type="1" num="1"/><item type="6"/><item type="7"/><item type="8"/>
      <item type="9"/><item type="10"/><item type="12"/>)");
    std::vector<int> missing;
    EXPECT_FALSE(RkConsumeItem::canConsumeAll(never.list, missing, 1.0f));
    EXPECT_EQ(missing, (std::vector<int>{4, 6, 7, 8, 9, 10, 12}));
}

TEST_F(EconomyTest, ConsumeAndAwardApplyTheScaledAmounts) {
    player.resources = {{1, 100}, {13, 10}};
    Costs costs(
        R"(<item type="1" num="30"/><item type="13" num="4"/><item type="7" value="WEAPON_M1" num="9"/>)");
    // Half of 30 is 15 and half of 4 is 2, which leaves 85 and 8. Awarding the same list at 2.0
    // then adds 60 and 8, giving 145 and 16.
    RkConsumeItem::consumeAll(costs.list, 0.5f);
    EXPECT_EQ(player.resources[1], 85);
    EXPECT_EQ(player.resources[13], 8);
    RkConsumeItem::awardAll(costs.list, 2.0f);
    EXPECT_EQ(player.resources[1], 145);
    EXPECT_EQ(player.resources[13], 16);
    EXPECT_TRUE(player.stock.empty());  // a weapon code pays and refunds nothing
}

TEST_F(EconomyTest, NoPlayerRecordMeansNothingIsPayable) {
    // Without a player even a cost of 0 is refused, and consumeAll has to cope with the missing
    // record too.
    RkPlayerAccess::install(nullptr);
    Costs costs(R"(<item type="1" num="0"/>)");
    EXPECT_FALSE(costs.at(0)->canConsume(1.0f));
    RkConsumeItem::consumeAll(costs.list, 1.0f);
    // Puts the fake back, so the fixture is torn down in the state it was set up in.
    RkPlayerAccess::install(&player);
}

TEST_F(EconomyTest, BuildingLevelChecksPeopleAmmunitionAndOil) {
    env.writeAsset("xml/buildingUpgrade.xml", RkDataTestEnv::file(R"(<build>
  <item name="BUILDING_SOLDIER" max_level="2">
    <item level="1"/><item level="2" upgrade_peoples="5" upgrade_ammos="100" upgrade_oil="150" unlock_ids="11001,,11003"/>
  </item></build>)"));
    RkBuildingTemplate* building =
        RkBuildingData::getRkBuildingData()->getBuildingTemplate("BUILDING_SOLDIER");
    ASSERT_NE(building, nullptr);
    // Rows are indexed from 0, so this is level 2, the one with costs.
    RkBuildingLevel* level = building->levels.at(1);
    // The empty field between the two commas is skipped and does not turn into an id of 0.
    EXPECT_EQ(level->getUnlockIds(), (std::vector<int>{11001, 11003}));
    std::vector<int> missing;
    EXPECT_FALSE(level->canConsume(missing));
    // The codes come in the order people, ammunition, oil, not sorted by number.
    EXPECT_EQ(missing, (std::vector<int>{13, 2, 1}));
    // Exactly the required amounts, so the level can be paid and each holding falls to 0.
    player.resources = {{13, 5}, {2, 100}, {1, 150}};
    EXPECT_TRUE(level->canConsume());
    level->consume();
    EXPECT_EQ(player.resources[13], 0);
    EXPECT_EQ(player.resources[2], 0);
    EXPECT_EQ(player.resources[1], 0);
}

TEST_F(EconomyTest, AwardAmountsAreDrawnOnceAndKept) {
    Awards awards(
        R"(<item type="1" min_num="3" max_num="3"/><item type="1" min_num="1" max_num="5"/>
      <item type="1" min_num="0" max_num="5"/><item type="1" min_num="7" max_num="2"/>)");
    EXPECT_EQ(awards.at(0)->getAwardNum(), 3);
    // Indexed by row. Both ends of a range are possible results, so the row with min_num 0 may
    // draw 0.
    const int lowest[] = {3, 1, 0};
    for (size_t row = 1; row <= 2; ++row) {
        int first = awards.at(row)->getAwardNum();
        EXPECT_GE(first, lowest[row]);
        EXPECT_LE(first, 5);
        // A second draw from a range would very likely differ within 20 calls; equal results show
        // that the first one is stored.
        for (int i = 0; i < 20; ++i) EXPECT_EQ(awards.at(row)->getAwardNum(), first);
    }
    EXPECT_EQ(awards.at(3)->getAwardNum(), 7);  // max below min uses min

    Awards zero(R"(<item type="1" min_num="0" max_num="0"/>)");
    EXPECT_EQ(zero.at(0)->getAwardNum(), 0);
    // Widens the range after the draw. If a stored 0 were taken to mean "not drawn yet", the next
    // call would draw from 0 to 9.
    zero.at(0)->max_num.set(9);
    EXPECT_EQ(zero.at(0)->getAwardNum(), 0);  // a drawn 0 stays drawn
    zero.at(0)->setAwardNum(4);
    EXPECT_EQ(zero.at(0)->getAwardNum(), 4);
}

TEST_F(EconomyTest, ResourceRewardsAndTheirNotices) {
    player.resources = {{13, 980}};
    Awards awards(
        R"(<item type="13" min_num="50" max_num="50"/><item type="1" min_num="5" max_num="5"/>)");
    // The argument decides about the notice: with false the 50 are added silently, with true one
    // notice is shown as well.
    awards.at(0)->award(false);
    EXPECT_EQ(player.resources[13], 1030);  // above the cap if need be
    EXPECT_TRUE(hooks.notices.empty());
    awards.at(1)->award(true);
    EXPECT_EQ(player.resources[1], 5);
    ASSERT_EQ(hooks.notices.size(), 1u);
    EXPECT_EQ(hooks.notices[0].text, "Got Oil x5");
    EXPECT_EQ(hooks.notices[0].kind, 1);
    // The hook receives the finished text and not the key of a string to look up.
    EXPECT_FALSE(hooks.notices[0].isKey);
}

TEST_F(EconomyTest, HeroRewardsStopWhenNamesOrHeadsRunOut) {
    // The reward asks for three heroes and has two names but one head, so only the pair A and h1
    // can be made. "SUPER_li" finds the row SUPER_li_1001 by its beginning, whereas a cost of code
    // 5 needs the exact title. An empty value finds no hero, although every name begins with an
    // empty string.
    Awards awards(R"(<item type="5" value="SUPER_li" min_num="3" max_num="3" name="A,B" head="h1"/>
      <item type="5" value="SUPER_none" min_num="1" max_num="1" name="C" head="h"/>
      <item type="5" value="" min_num="1" max_num="1" name="D" head="h"/>)");
    awards.at(0)->award(true);
    EXPECT_EQ(player.createdHeroes, (std::vector<std::string>{"A/h1"}));
    ASSERT_EQ(hooks.notices.size(), 1u);
    EXPECT_EQ(hooks.notices[0].text, "A joined");
    awards.at(1)->award(true);
    awards.at(2)->award(true);
    EXPECT_EQ(player.createdHeroes.size(), 1u);
}

TEST_F(EconomyTest, WeaponTankAndUnlockRewards) {
    // "TANK_sher" finds TANK_sherman by its beginning. TANK_none has no row: no tank is added, but
    // the notice still appears with an empty name. Module 43 has no row either, yet it is recorded
    // as unlocked. The empty value in the sixth row gives neither a module nor a notice, so six
    // rows make five notices.
    Awards awards(R"(<item type="7" value="WEAPON_M1" min_num="5" max_num="5"/>
      <item type="9" value="TANK_sher" min_num="2" max_num="2"/>
      <item type="9" value="TANK_none" min_num="2" max_num="2"/>
      <item type="15" value="42"/><item type="15" value="43"/><item type="15" value=""/>
      <item type="9" value="TANK_sherman" min_num="5000000" max_num="5000000"/>
      <item type="4" min_num="1" max_num="1"/>)");
    for (size_t i = 0; i < 6; ++i) awards.at(i)->award(true);
    EXPECT_EQ(player.stock["WEAPON_M1"], 5);
    EXPECT_EQ(player.tanks, 2);
    EXPECT_EQ(player.modules, (std::map<int, int>{{42, 1}, {43, 1}}));
    std::vector<std::string> texts;
    for (const Notice& n : hooks.notices) texts.push_back(n.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Got M1 rifle x5", "Got Sherman x2", "Got  x2",
                                               "Unlocked The factory", "Unlocked "}));
    hooks.notices.clear();
    // Empties the log and the notices, so the checks below see only what the large reward
    // produces.
    engine::LogCapture::clear();
    awards.at(6)->award(true);
    // The 2 tanks from before plus the 100 that one award may give.
    EXPECT_EQ(player.tanks, 2 + RkAwardItem::kMaxTanksPerAward);
    ASSERT_EQ(hooks.notices.size(), 1u);
    EXPECT_EQ(hooks.notices[0].text, "Got Sherman x100") << "what was granted";
    EXPECT_TRUE(engine::LogCapture::contains("tank reward of 5000000 TANK_sherman cut to 100"));
    hooks.notices.clear();
    awards.at(7)->award(true);  // weapon debris grants nothing
    EXPECT_TRUE(hooks.notices.empty());
}

// The notice texts are data: a stray conversion is shown as written and
// logged, and never read as a format.
TEST_F(EconomyTest, NoticeTextsAreFilledByPlainSubstitution) {
    env.writeAsset("xml/config.xml", RkDataTestEnv::file(R"(<strings>
  <s name="GAME_OIL" value="Oil"/><s name="WEAPON_M1_NAME" value="M1 %n rifle"/>
  <s name="MSG_GET_AWARD_FORMAT" value="%n%s%s%s got %d%%"/>
  <s name="MSG_GET_AWARD_SUPER_FORMAT" value="%d joined %s"/>
  <s name="MSG_GET_AWARD_WEAPON_FORMAT" value="Got %s x%d %p"/>
  <s name="MSG_GET_AWARD_UNLOCK_FORMAT" value="Unlocked %s %08x"/>
</strings>)"));
    engine::LogCapture::clear();
    Awards awards(R"(<item type="1" min_num="5" max_num="5"/>
      <item type="5" value="SUPER_li" min_num="1" max_num="1" name="A" head="h1"/>
      <item type="7" value="WEAPON_M1" min_num="2" max_num="2"/>
      <item type="15" value="42"/>)");
    for (size_t i = 0; i < 4; ++i) awards.at(i)->award(true);
    std::vector<std::string> texts;
    for (const Notice& n : hooks.notices) texts.push_back(n.text);
    // Placeholders are filled from left to right whatever their letter: in the first text the name
    // and the amount use up two %s, so the third and the %d remain, and %% becomes a single
    // percent sign. In the second the hero's name goes into %d. The %n inside the weapon name
    // stays, because inserted text is not scanned again.
    EXPECT_EQ(texts,
              (std::vector<std::string>{"%nOil5%s got %d%", "A joined %s", "Got M1 %n rifle x2 %p",
                                        "Unlocked The factory %08x"}));
    EXPECT_EQ(player.resources[1], 5);
    EXPECT_TRUE(engine::LogCapture::contains(
        "award notice MSG_GET_AWARD_FORMAT: a placeholder is left as written"));
}

TEST_F(EconomyTest, CreatedAwardRowsLiveInTheParentsDocument) {
    tinyxml2::XMLDocument gift;
    gift.Parse("<gift/>");
    // The new row is added as an item child of the element passed in, so that document has to
    // outlive the row.
    RkAwardItem* item = RkAwardItem::createRkAwardItem(3, gift.FirstChildElement());
    ASSERT_NE(item, nullptr);
    item->setAwardNum(60);
    EXPECT_EQ(item->getXmlRoot()->GetDocument(), &gift);
    EXPECT_STREQ(gift.FirstChildElement()->FirstChildElement("item")->Attribute("type"), "3");
    // setAwardNum sets the amount on the object and leaves the attribute as created, so 60 is
    // awarded although the XML still says 0.
    EXPECT_STREQ(item->getXmlRoot()->Attribute("min_num"), "0");
    item->award(false);
    EXPECT_EQ(player.resources[3], 60);
    item->release();
    // Nothing was added to the player's own document along the way.
    EXPECT_EQ(player.document.FirstChild(), nullptr);
}

TEST_F(EconomyTest, ShopGoodsByRewardType) {
    env.writeAsset("xml/shop.xml", RkDataTestEnv::file(R"(<shop>
  <item id="1" name="OIL"><award type="1" min_num="5" max_num="5"/></item>
  <item id="2" name="TANK"><award type="9" value="TANK_sherman"/></item>
  <item id="3" name="BARE"/>
  <item id="4" name="MORE_OIL"><award type="1"/></item>
</shop><pay><item id="101" name="MONEY"><award type="3"/></item></pay>)"));
    RkShopData* shop = RkShopData::getRkShopData();
    std::vector<RkGoodsTemplate*> out;
    // Any of the given types matches. Type 3 occurs only in the pay table, so item 101 staying out
    // of the result shows that the search covers the shop rows alone; the matches keep table
    // order.
    shop->getGoodsByType(out, {1, 3});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->id.get(), 1);
    EXPECT_EQ(out[1]->id.get(), 4);
    EXPECT_EQ(shop->getPay().size(), 1u);
    // Two calls return the same pointer, so the award is not built anew for each access.
    EXPECT_EQ(shop->getShop().at(0)->award.getObject(), shop->getShop().at(0)->award.getObject());
    // An item without an award element matches no type and must not crash the check.
    EXPECT_FALSE(shop->getShop().at(2)->hasGoods(1));
}

}  // namespace

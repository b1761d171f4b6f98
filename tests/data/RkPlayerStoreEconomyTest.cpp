/*
 * Runs cost and reward rows against a logged-in player record and checks the resulting stocks. The
 * record is filled from one fixed server reply, and rows are written as small XML snippets. The
 * tests cover which costs can be met, what paying, refunding and rewarding change, and how amounts
 * behave at the ends of the int range. Costs are tested before they are paid, as paying itself can
 * take a stock below 0.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Classes/data/RkAwardItem.h"
#include "Classes/data/RkConsumeItem.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserTank.h"
#include "Classes/data/RkUserWeapon.h"
#include "tests/data/RkDataRows.h"
#include "tests/data/RkUserTestEnv.h"

namespace {

using Costs = RkDataRows<RkConsumeItem>;
using Awards = RkDataRows<RkAwardItem>;

// Expected totals in the tests are worked out from these figures, so a change here shifts them.
// The people start at 200 under a cap of 250, and module 7 is listed but locked, which several
// cases rely on.
const char* kReply = R"({"value": {"curr_oil": 500, "curr_ammos": 400, "diamond": 300,
    "curr_peoples": 200, "peoples_max": 250, "medal": 100,
    "buildings": [{"name": "BUILDING_SUPER", "level": 3}],
    "moduels": [{"id": 5, "state": 1}, {"id": 7, "state": 0}],
    "superHeros": [{"name": "Ann", "title": "SUPER_HERO_1001", "weapon_name": "WEAPON_M1"}],
    "weapons": [{"name": "WEAPON_M1", "count": 3}]}})";

// Costs and rewards of the fixed tables paid and granted on the real player
// store, as the screens do.
class PlayerStoreEconomyTest : public ::testing::Test {
protected:
    // When an assertion fails in SetUp, GoogleTest skips the test body, so the tests can use user
    // without checking it again.
    void SetUp() override {
        user = env.loggedIn(kReply);
        ASSERT_NE(user, nullptr);
        ASSERT_EQ(user->super.size(), 1u);
    }

    RkUserTestEnv env;
    // Comes from env's login and is not released by the fixture.
    RkUserData* user = nullptr;
};

// Stock costs come in pairs: an amount equal to the stock is met, one more is not.
TEST_F(PlayerStoreEconomyTest, EveryCostCodeIsTestedAgainstTheRecord) {
    struct Case {
        const char* row;
        bool met;
    };
    // Code 11 compares num with the building's level, so level 3 meets 3 but not 4. Codes 4, 7, 9
    // and 12 are refused whatever the row asks: even 0, or one WEAPON_M1 when three are held.
    const Case cases[] = {
        {R"(<item type="1" num="500"/>)", true},
        {R"(<item type="1" num="501"/>)", false},
        {R"(<item type="2" num="400"/>)", true},
        {R"(<item type="2" num="401"/>)", false},
        {R"(<item type="3" num="300"/>)", true},
        {R"(<item type="3" num="301"/>)", false},
        {R"(<item type="13" num="200"/>)", true},
        {R"(<item type="13" num="201"/>)", false},
        {R"(<item type="14" num="100"/>)", true},
        {R"(<item type="14" num="101"/>)", false},
        {R"(<item type="5" value="SUPER_HERO_1001"/>)", true},
        {R"(<item type="5" value="SUPER_HERO_100"/>)", false},  // the title must match whole
        {R"(<item type="5" value="SUPER_HERO_1002"/>)", false},
        {R"(<item type="11" value="BUILDING_SUPER" num="3"/>)", true},
        {R"(<item type="11" value="BUILDING_SUPER" num="4"/>)", false},
        {R"(<item type="11" value="BUILDING_SUP" num="1"/>)", false},
        {R"(<item type="15" value="5"/>)", true},
        {R"(<item type="15" value="7"/>)", false},  // state 0 is still locked
        {R"(<item type="15" value="8"/>)", false},
        {R"(<item type="4" num="0"/>)", false},
        {R"(<item type="7" value="WEAPON_M1" num="1"/>)", false},
        {R"(<item type="9" num="0"/>)", false},
        {R"(<item type="12" num="0"/>)", false},
    };
    for (const Case& c : cases) {
        // Each row is parsed on its own, so one case cannot affect the next.
        Costs cost(c.row);
        EXPECT_EQ(cost.at(0)->canConsume(1.0f), c.met) << c.row;
    }
}

TEST_F(PlayerStoreEconomyTest, PayingAndRefundingMoveTheStoreProperties) {
    Costs costs(R"(<item type="1" num="100"/><item type="2" num="40"/><item type="3" num="30"/>
      <item type="13" num="20"/><item type="14" num="10"/>
      <item type="5" value="SUPER_HERO_1001"/><item type="11" value="BUILDING_SUPER" num="3"/>
      <item type="15" value="5"/>)");
    // Filled by canConsumeAll. The costs are paid only after that call has found all of them met.
    std::vector<int> missing;
    ASSERT_TRUE(RkConsumeItem::canConsumeAll(costs.list, missing, 1.0f));
    RkConsumeItem::consumeAll(costs.list, 1.0f);
    // Each stock drops by its own amount, 500 - 100 = 400 for oil, and the five amounts differ, so
    // a cost charged to the wrong stock would show.
    EXPECT_EQ(user->curr_oil.get(), 400);
    EXPECT_EQ(user->curr_ammos.get(), 360);
    EXPECT_EQ(user->diamond.get(), 270);
    EXPECT_EQ(user->curr_peoples.get(), 180);
    EXPECT_EQ(user->medal.get(), 90);
    // Requirements are checked, never taken.
    EXPECT_EQ(user->super.size(), 1u);
    EXPECT_TRUE(user->isUnlock(5));
    // The same rows serve as the refund, scaled by the factor: half of 100 oil brings 400 to 450,
    // and half of 30 diamonds brings 270 to 285.
    RkConsumeItem::awardAll(costs.list, 0.5f);
    EXPECT_EQ(user->curr_oil.get(), 450);
    EXPECT_EQ(user->diamond.get(), 285);
    EXPECT_EQ(user->curr_peoples.get(), 190);
}

TEST_F(PlayerStoreEconomyTest, EveryRewardCodeGrantsIntoTheRecord) {
    // The reply names no tanks, so the test counts from whatever the record holds after login.
    const int tanksBefore = static_cast<int>(user->tanks.size());
    // min_num equals max_num wherever both are given, which keeps the amounts certain. The name
    // and head lists are split at commas and matched by position, so Cid gets h2. Module 8 is
    // missing from the record and module 7 is locked; both must end up unlocked.
    Awards awards(
        R"(<item type="1" min_num="10" max_num="10"/><item type="2" min_num="20" max_num="20"/>
      <item type="3" min_num="30" max_num="30"/><item type="13" min_num="60" max_num="60"/>
      <item type="14" min_num="5" max_num="5"/>
      <item type="5" value="SUPER_HERO_1002" min_num="2" max_num="2" name="Bea,Cid" head="h1,h2"/>
      <item type="7" value="WEAPON_M1" min_num="4" max_num="4"/>
      <item type="9" value="TANK_T2" min_num="2" max_num="2"/>
      <item type="15" value="8"/><item type="15" value="7"/>
      <item type="4" min_num="9" max_num="9"/><item type="6" min_num="9" max_num="9"/>)");
    RkAwardItem::awardAll(awards.list);
    // The rows with codes 4 and 6 carry 9 each, and the exact totals here leave no room for that
    // to land in a checked stock.
    EXPECT_EQ(user->curr_oil.get(), 510);
    EXPECT_EQ(user->curr_ammos.get(), 420);
    EXPECT_EQ(user->diamond.get(), 330);
    EXPECT_EQ(user->curr_peoples.get(), 260 - 2) << "above the cap; each new hero takes one";
    EXPECT_EQ(user->medal.get(), 105);
    ASSERT_EQ(user->super.size(), 3u);
    EXPECT_EQ(user->getUserSuper("Bea")->title.getString(), "SUPER_HERO_1002");
    EXPECT_EQ(user->getUserSuper("Cid")->head_img.getString(), "h2");
    ASSERT_NE(user->getWeapon("WEAPON_M1"), nullptr);
    // The 4 are added to the 3 already held.
    EXPECT_EQ(user->getWeapon("WEAPON_M1")->count.get(), 7);
    ASSERT_EQ(static_cast<int>(user->tanks.size()), tanksBefore + 2);
    // New tanks go to the end of the list.
    EXPECT_EQ(user->tanks.at(user->tanks.size() - 1)->name.getString(), "TANK_T2");
    EXPECT_TRUE(user->isUnlock(8));
    EXPECT_TRUE(user->isUnlock(7));
}

// Amounts come from data and from the server: sums stop at the ends of the
// range, and a scaled cost never turns negative (which would always pass).
TEST_F(PlayerStoreEconomyTest, AmountsSaturateAndCostsNeverTurnNegative) {
    // The rows carry no amounts; the loop below sets them and must cover all four.
    Awards awards(R"(<item type="3"/><item type="13"/><item type="7" value="WEAPON_M1"/>
      <item type="1"/>)");
    for (size_t i = 0; i < 4; ++i) awards.at(i)->setAwardNum(INT_MAX);
    RkAwardItem::awardAll(awards.list);
    // Each stock was above 0, so adding INT_MAX would overflow an int. The sum stops at the limit
    // instead of wrapping to a negative stock.
    EXPECT_EQ(user->diamond.get(), INT_MAX);
    EXPECT_EQ(user->curr_peoples.get(), INT_MAX);
    EXPECT_EQ(user->getWeapon("WEAPON_M1")->count.get(), INT_MAX);
    EXPECT_EQ(user->curr_oil.get(), INT_MAX);
    // Granting once more starts from a full stock and must leave it at the limit.
    awards.at(0)->award(false);
    EXPECT_EQ(user->diamond.get(), INT_MAX);

    // Brought back to an ordinary stock, so that the cost checks below can show a change.
    user->diamond.set(300);
    Costs costs(R"(<item type="3" num="2000000000"/><item type="3" num="-50"/>)");
    // 2000000000 x 2 is 4000000000, past INT_MAX (2147483647). Cut to the limit it stays a cost
    // that 300 diamonds cannot meet.
    EXPECT_EQ(costs.at(0)->getNum(2.0f), INT_MAX);
    EXPECT_FALSE(costs.at(0)->canConsume(2.0f));
    EXPECT_EQ(costs.at(1)->getNum(1.0f), 0);
    // Were the -50 kept, paying it would raise the 300 to 350.
    costs.at(1)->comsume(1.0f);
    EXPECT_EQ(user->diamond.get(), 300) << "a negative cost pays nothing back";
    // The stock may go below 0, but no further than the range allows.
    for (int i = 0; i < 3; ++i) user->removeWeapon("WEAPON_M1", INT_MAX);
    // From INT_MAX the first removal leaves 0 and the second -INT_MAX, one above INT_MIN. The
    // third would go far below the range and stops at its end.
    EXPECT_EQ(user->getWeapon("WEAPON_M1")->count.get(), INT_MIN);
}

}  // namespace

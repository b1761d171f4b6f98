/*
 * Runs purchases through the shop view and compares what the game holds with what the server
 * stores. The tests first reach the home scene and open the shop, with true for the goods bought
 * with diamonds and false for the payment goods. Then they buy by goods id, wait for the reply and
 * read the results. Other tests look at the cells themselves: which price is shown, how the grid
 * is filled up and where its rows lie. The waits matter, because a purchase is complete only after
 * its reply has been handled.
 */
#include <string>

#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkWidgetButton.h"
#include "Classes/online/RkViewShop.h"
#include "Classes/online/RkWidgetShopGoodsItem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "server/JsonText.h"
#include "server/PlayerRecord.h"
#include "tests/online/RkShopTest.h"

namespace {

// Adds up the counts of the entries with this name and type 0, so a weapon split over two entries
// of 3 and 7 gives 10. A record without a weapons array counts as 0.
int storedWeapons(const rapidjson::Value& record, const std::string& name) {
    int count = 0;
    auto weapons = record.FindMember("weapons");
    if (weapons == record.MemberEnd() || !weapons->value.IsArray()) return 0;
    for (const rapidjson::Value& entry : weapons->value.GetArray()) {
        if (json_text::getString(entry, "name") == name && json_text::getInt(entry, "type") == 0)
            count += json_text::getInt(entry, "count");
    }
    return count;
}

// Finds the cell by its node name, for example widgetGoods_7, in the shop that is open now. The
// result is null when no cell has that name, so callers check it before use.
RkWidgetShopGoodsItem* cellOf(int goodsId) {
    for (RkWidgetShopGoodsItem* cell : RkViewShop::getViewShop()->getCells()) {
        if (cell->name() == "widgetGoods_" + std::to_string(goodsId)) return cell;
    }
    return nullptr;
}

using RkViewShopTest = RkShopTest;

TEST_F(RkViewShopTest, BuyingEachKindOfGoodsLeavesGameFileAndServerInStep) {
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ASSERT_NO_FATAL_FAILURE(openShop(true));
    RkUserData* user = RkUserData::getRkUserData();
    // A null field marks goods that land in a list instead of a plain number: id 5 adds weapons
    // and id 6 adds a tank. The other rows name the record field that must grow by gained.
    const struct {
        int id;
        int price;
        const char* field;
        int gained;
    } cases[] = {
        {1, 8, "curr_oil", 500}, {2, 8, "curr_ammos", 500}, {3, 20, "curr_peoples", 20},
        {4, 25, "medal", 50},    {5, 35, nullptr, 10},      {6, 180, nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The rows share one player and one shop, so each starts from the amounts the earlier
        // purchases left. Starting values are therefore read again inside the loop instead of
        // being fixed numbers.
        const int money = user->diamond.get();
        const int before = c.field ? storedInt(c.field) : 0;
        const int weapons = user->getWeaponCount("WEAPON_thompson");
        const int tanks = user->getTankCount("TANK_sherman", true);
        // Earlier rows have already sent purchases, so the wait below is for one reply more than
        // this count.
        const size_t requests = sent(220001);
        ASSERT_NO_FATAL_FAILURE(buy(c.id));
        ASSERT_TRUE(game->waitForReplies(220001, requests + 1));
        ASSERT_TRUE(settle());
        ASSERT_FALSE(game->notices().empty());
        EXPECT_EQ(game->notices().back(), "Bought");
        EXPECT_EQ(user->diamond.get(), money - c.price);
        // The same amount is compared in three places: the running game, the server's record and
        // the saved copy. A purchase applied in just one or two of them fails here.
        EXPECT_EQ(storedInt("diamond"), money - c.price);
        EXPECT_EQ(savedInt("diamond"), money - c.price);
        if (c.field) {
            EXPECT_EQ(storedInt(c.field), before + c.gained);
            EXPECT_EQ(savedInt(c.field), before + c.gained);
        } else if (c.id == 5) {
            EXPECT_EQ(user->getWeaponCount("WEAPON_thompson"), weapons + c.gained);
            EXPECT_EQ(storedWeapons(stored(), "WEAPON_thompson"),
                      user->getWeaponCount("WEAPON_thompson"));
        } else {
            EXPECT_EQ(user->getTankCount("TANK_sherman", true), tanks + c.gained);
            EXPECT_EQ(player_record::tankCount(stored(), "TANK_sherman"),
                      user->getTankCount("TANK_sherman", true));
        }
    }
}

TEST_F(RkViewShopTest, ShortMoneyOrFullPeopleSendNothing) {
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ASSERT_NO_FATAL_FAILURE(openShop(true));
    RkUserData* user = RkUserData::getRkUserData();
    const struct {
        const char* what;
        int goods;
        int money;
        const char* notice;
    } cases[] = {
        // Goods 1 costs its discount price 8, goods 7 its price 50.
        {"money short of the discount price", 1, 7, "Not enough money"},
        {"money short of the price", 7, 49, "Not enough money"},
        {"people full", 3, 500, "Too many people"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        user->diamond.set(c.money);
        // People are full only in the row for goods 3. That row also has 500 diamonds, so money
        // cannot be what stops it, and the other rows have 0 people, so the people limit cannot be
        // what stops them.
        user->curr_peoples.set(c.goods == 3 ? user->peoples_max.get() : 0);
        const size_t before = sent(220001);
        ASSERT_NO_FATAL_FAILURE(buy(c.goods));
        // Nothing can be waited for when no request is expected, so half a second is run to let a
        // wrongly sent one show up in the count.
        game->advanceSeconds(0.5);
        EXPECT_EQ(sent(220001), before);
        ASSERT_FALSE(game->notices().empty());
        EXPECT_EQ(game->notices().back(), c.notice);
        EXPECT_EQ(user->diamond.get(), c.money);
    }
}

TEST_F(RkViewShopTest, ThePriceIsTheDiscountWhenThereIsOneAndItIsStruckThrough) {
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ASSERT_NO_FATAL_FAILURE(openShop(true));
    // Goods 7 have no discount and goods 4 cost 25 instead of 30. The discount text is null in the
    // first row because it is not read when struck is false.
    const struct {
        int goods;
        const char* price;
        bool struck;
        const char* discount;
    } cases[] = {{7, "50", false, nullptr}, {4, "30", true, "25"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goods);
        RkWidgetShopGoodsItem* cell = cellOf(c.goods);
        ASSERT_NE(cell, nullptr);
        auto* price = dynamic_cast<engine::ui::Text*>(cell->findInChildByName("txtPrice"));
        engine::Node* line = cell->findInChildByName("panLine");
        auto* discount = dynamic_cast<engine::ui::Text*>(cell->findInChildByName("txtDiscount"));
        ASSERT_TRUE(price && line && discount);
        EXPECT_EQ(price->getString(), c.price);
        EXPECT_EQ(line->isVisible(), c.struck);
        EXPECT_EQ(discount->isVisible(), c.struck);
        if (c.struck) {
            EXPECT_EQ(discount->getString(), c.discount);
            // The strike line reaches 6 units beyond the price text in total, so it follows the
            // width of the text, whatever the number.
            EXPECT_FLOAT_EQ(line->contentSize().width, price->contentSize().width + 6.f);
        } else {
            // With no discount below it, the price stands at half the height of the cell.
            EXPECT_FLOAT_EQ(price->position().y, cell->contentSize().height / 2);
        }
    }
    // 50 is charged for goods 7.
    const int money = RkUserData::getRkUserData()->diamond.get();
    ASSERT_NO_FATAL_FAILURE(buy(7));
    ASSERT_TRUE(game->waitForReplies(220001));
    EXPECT_EQ(storedInt("diamond"), money - 50);
    EXPECT_EQ(RkUserData::getRkUserData()->diamond.get(), money - 50);
}

// Several cells exist while one reply comes in, so this guards against a cell applying a purchase
// that belongs to another. Unchanged ammos, the exact gain in oil and the single notice together
// rule out a second cell taking part.
TEST_F(RkViewShopTest, AGoodReplyIsAppliedOnceByTheItemOfItsGoods) {
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ASSERT_NO_FATAL_FAILURE(openShop(true));
    RkUserData* user = RkUserData::getRkUserData();
    const int oil = user->curr_oil.get();
    const int ammos = user->curr_ammos.get();
    ASSERT_NO_FATAL_FAILURE(buy(7));
    ASSERT_TRUE(game->waitForReplies(220001));
    ASSERT_TRUE(settle());
    // Goods 1 gives oil too; only goods 7's 2000 arrive, once.
    EXPECT_EQ(user->curr_oil.get(), oil + 2000);
    EXPECT_EQ(user->curr_ammos.get(), ammos);
    EXPECT_EQ(storedInt("curr_oil"), oil + 2000);
    EXPECT_EQ(game->notices().size(), 1u);
}

TEST_F(RkViewShopTest, ARefusedPurchaseShowsOneNoticeAndChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ASSERT_NO_FATAL_FAILURE(openShop(true));
    // The server's record is poorer than the game's copy.
    editStored([](rapidjson::Document& record) {
        // With 3 diamonds the server cannot cover the discount price of 8. The game still believes
        // it has enough, so the request goes out and the refusal comes from the server, unlike in
        // the test for short money.
        json_text::setInt(record, "diamond", 3, record.GetAllocator());
    });
    RkUserData* user = RkUserData::getRkUserData();
    const int money = user->diamond.get();
    const int oil = user->curr_oil.get();
    ASSERT_NO_FATAL_FAILURE(buy(1));
    ASSERT_TRUE(game->waitForReplies(220001));
    ASSERT_TRUE(settle());
    EXPECT_EQ(game->notices(), std::vector<std::string>{"Not enough money"});
    // The game keeps its own amount after the refusal; it does not take over the server's 3.
    EXPECT_EQ(user->diamond.get(), money);
    EXPECT_EQ(user->curr_oil.get(), oil);
}

TEST_F(RkViewShopTest, TheGridHasAtLeastEighteenCellsInRowsOfSix) {
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ASSERT_NO_FATAL_FAILURE(openShop(false));
    // The four payment goods: 18 cells, 14 of them fillers, in 3 rows.
    const auto& cells = RkViewShop::getViewShop()->getCells();
    ASSERT_EQ(cells.size(), 18u);
    int fillers = 0;
    for (RkWidgetShopGoodsItem* cell : cells) {
        engine::Node* container = cell->findInChildByName("panContainer");
        ASSERT_NE(container, nullptr);
        // A cell without goods is a filler: it keeps its place in the grid, but its content and
        // buy button are hidden.
        if (!cell->goods.get()) {
            ++fillers;
            EXPECT_FALSE(container->isVisible());
            EXPECT_FALSE(cell->getBuyButton()->isVisible());
        }
    }
    EXPECT_EQ(fillers, 14);
    auto* grid = dynamic_cast<engine::ui::ScrollView*>(game->findNode("svGoods"));
    ASSERT_NE(grid, nullptr);
    // Three rows of 180 with two gaps of 10 make 560. Positions count up from the bottom, so y is
    // measured from this height.
    const float height = grid->innerContainerSize().height;
    EXPECT_FLOAT_EQ(height, 560.f);
    // Index 7 is the second cell of the second row. Its lower edge is 180 + 10 + 180 = 370 below
    // the top, so y is 190, and the last row ends at 0.
    EXPECT_FLOAT_EQ(cells[7]->position().x, 184.f);
    EXPECT_FLOAT_EQ(cells[7]->position().y, height - 370.f);
    EXPECT_FLOAT_EQ(cells[17]->position().y, 0.f);
    EXPECT_EQ(game->textOf("widgetGoods_103/txtPrice"), "$68");
    EXPECT_EQ(game->textOf("widgetGoods_101/txtCount"), "x1");
}

// Twenty goods are more than the minimum of 18, so the count is rounded up to full rows of six: 24
// cells, of which the last four are fillers.
TEST_F(RkViewShopTest, TwentyGoodsFillFourRows) {
    std::string rows;
    for (int id = 201; id <= 220; ++id) {
        rows += "<item id=\"" + std::to_string(id) + "\" name=\"PAY_" + std::to_string(id) +
                "\" price=\"1\" discount_price=\"0\" num=\"1\"><award type=\"3\" value=\"\" "
                "min_num=\"1\" max_num=\"1\" head=\"\" name=\"\"/></item>";
    }
    const std::string table = "<data version=\"1\"><shop/><pay>" + rows + "</pay></data>";
    // The game and the server get the same table before the home scene is reached, so both know
    // the goods 201 to 220 when the shop opens.
    game->writeAsset("xml/shop.xml", table);
    game->writeServerData("shop.xml", table);
    ASSERT_NO_FATAL_FAILURE(reachHome());
    ASSERT_NO_FATAL_FAILURE(openShop(false));
    const auto& cells = RkViewShop::getViewShop()->getCells();
    ASSERT_EQ(cells.size(), 24u);
    // Goods come first and in one run, so index 19 is the last one filled and index 20 the first
    // filler.
    EXPECT_NE(cells[19]->goods.get(), nullptr);
    EXPECT_EQ(cells[20]->goods.get(), nullptr);
    auto* grid = dynamic_cast<engine::ui::ScrollView*>(game->findNode("svGoods"));
    ASSERT_NE(grid, nullptr);
    // Four rows of 180 with three gaps of 10.
    EXPECT_FLOAT_EQ(grid->innerContainerSize().height, 750.f);
    // The first row hangs at the top: 750 - 180 = 570.
    EXPECT_FLOAT_EQ(cells[0]->position().y, 570.f);
}

}  // namespace

/*
 * Drives the weapons view against the test server: the grid layout, buying, selling, the
 * description page and an empty stock. SetUp gives the client and the server the same altered
 * weapon table, so both work with the same prices and locks. A buy or sale runs from a tap through
 * a request to a reply, and the reply's handler then changes the player's data and the texts on
 * screen. The tests follow that path to the stored record and the saved player file, and one calls
 * the reply handlers directly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/base/RkViewWeapons.h"
#include "Classes/base/RkWidgetUserWeapon.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserWeapon.h"
#include "Classes/framework/RkQuickShop.h"
#include "engine/ui/ListView.h"
#include "server/GameServer.h"
#include "tests/base/RkSampleHomeTest.h"

namespace {

std::string sampleFile(const std::string& name) {
    std::ifstream in(std::string(RK_RES_DIR) + "/xml/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sample weapon table with every hand weapon behind the lock new
// players have open, three more rows (WEAPON_extra_1 to 3), the thompson
// priced 100 money, the garand 100 oil and the bazooka's page an address
// that is no web page.
std::string weaponFixture() {
    std::string text = sampleFile("weapon.xml");
    // Edits are confined to the text between these two tags, so lock ids and prices in other
    // sections stay as they are. Both tags must be present, because substr throws when given the
    // position of a failed find.
    const size_t begin = text.find("<weapons>");
    const size_t end = text.find("</weapons>");
    std::string weapons = text.substr(begin, end - begin);
    weapons = std::regex_replace(weapons, std::regex("lock_id=\"\\d+\""), "lock_id=\"12001\"");
    const size_t row = weapons.find("<item name=\"WEAPON_thompson\"");
    // The closing tag is searched with its line break and eight spaces, so deeper items inside the
    // row do not end it early. Those nine characters and the seven of the tag make the 16 added
    // here.
    const size_t rowEnd = weapons.find("\n        </item>", row) + 16;
    const std::string thompson = weapons.substr(row, rowEnd - row);
    // The copies are taken after the lock change and before the price change, so they are open to
    // new players and keep the sample's price.
    for (int i = 1; i <= 3; ++i) {
        weapons += std::regex_replace(thompson, std::regex("WEAPON_thompson"),
                                      "WEAPON_extra_" + std::to_string(i)) +
                   "\n";
    }
    // [\s\S] also matches line breaks, and the lazy *? stops at the first shopping element after
    // the name. A row without that element would let the match run on into a later row. $1 and $2
    // put the surrounding text back, so just the price between the tags is replaced.
    weapons = std::regex_replace(
        weapons,
        std::regex("(name=\"WEAPON_thompson\"[\\s\\S]*?<shopping>)[\\s\\S]*?(</shopping>)"),
        "$1<item type=\"3\" value=\"\" num=\"100\"/>$2");
    weapons = std::regex_replace(
        weapons, std::regex("(name=\"WEAPON_garand\"[\\s\\S]*?<shopping>)[\\s\\S]*?(</shopping>)"),
        "$1<item type=\"1\" value=\"\" num=\"100\"/>$2");
    weapons = std::regex_replace(weapons, std::regex("http://wiki.local/weapon/WEAPON_bazooka"),
                                 "javascript:alert(1)");
    return text.substr(0, begin) + weapons + text.substr(end);
}

class RkWeaponsTest : public RkSampleHomeTest {
protected:
    // The base set-up goes first because game is used right after it. Both writes come before the
    // tests call reachHome.
    void SetUp() override {
        RkSampleHomeTest::SetUp();
        const std::string weapons = weaponFixture();
        game->writeAsset("xml/weapon.xml", weapons);
        game->writeServerData("weapon.xml", weapons);
    }
    RkViewWeapons* view() const {
        engine::Node* root = game->findNode("Weapon");
        return root ? dynamic_cast<RkViewWeapons*>(root->parent()) : nullptr;
    }
    void openWeapons() {
        reachHome();
        openView("btnArmament");
    }
    static RkUserData* user() { return RkUserData::getRkUserData(); }
    // Counts the requests that reached the server, which lets a test show that a tap sent nothing.
    size_t sent(int type) const { return game->server()->requests().ofType(type).size(); }
    // Without any notice this gives an empty string, so a comparison fails cleanly instead of
    // reading the back of an empty vector.
    std::string lastNotice() const {
        auto notices = game->notices();
        return notices.empty() ? std::string() : notices.back();
    }
    // Gives the player one of each of the first n hand weapons of the table.
    static void stockFirst(size_t n) {
        // Follows the order of the table. Entries past the first n are set to 0 and not removed,
        // so a test that needs a shorter stock has to remove them itself.
        const auto& rows = RkArmamentData::getRkArmamentData()->getWeapons().getRows();
        for (size_t i = 0; i < rows.size(); ++i) {
            RkUserWeapon* entry = user()->getWeapon(rows[i]->name.getString());
            if (!entry) entry = RkUserWeapon::createRkUserWeapon(rows[i]->name.getString(), 0);
            entry->count.set(i < n ? 1 : 0);
        }
    }
};

TEST_F(RkWeaponsTest, TheGridKeepsThreeRowsUpToElevenWeaponsThenFourPerRow) {
    openWeapons();
    ASSERT_NE(view(), nullptr);
    EXPECT_EQ(view()->viewType.get(), 9);
    EXPECT_EQ(view()->buildingType.get(), 4);
    auto* list = dynamic_cast<engine::ui::ListView*>(game->findNode("lsViewWeapons"));
    ASSERT_NE(list, nullptr);
    // The stock counts every entry the lock lets through, none left at 0.
    const struct {
        size_t weapons;
        size_t rows;
    } cases[] = {{11, 3}, {12, 3}, {13, 4}};
    // Four cells fit in a row, so 11 and 12 weapons need three rows and the 13th starts a fourth.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weapons);
        stockFirst(c.weapons);
        std::vector<RkUserWeapon*> unlocked;
        user()->getUnlockWeapons(unlocked);
        ASSERT_GE(unlocked.size(), c.weapons);
        // Entries at 0 still count as stock: keep only the first n.
        for (size_t i = c.weapons; i < unlocked.size(); ++i) user()->weapons.remove(unlocked[i]);
        view()->loadWeapons();
        ASSERT_EQ(list->itemCount(), c.rows);
        size_t cells = 0;
        size_t named = 0;
        for (size_t r = 0; r < c.rows; ++r) {
            engine::Node* row = list->item(static_cast<long>(r));
            const bool last = r + 1 == c.rows;
            ASSERT_EQ(row->children().size(), 4u);
            const engine::Size cell = row->children()[0]->contentSize();
            // The gap of 23 lies under the cells of a row: the row is that much taller and its
            // cells start at y 23. The last row has no gap, so its cells start at 0.
            EXPECT_EQ(row->contentSize(),
                      engine::Size((cell.width + 13) * 4, last ? cell.height : cell.height + 23));
            EXPECT_EQ(row->children()[1]->position(),
                      engine::Vec2(cell.width + 13, last ? 0.f : 23.f));
            for (engine::Node* item : row->children()) {
                ++cells;
                // Cells that hold a weapon carry this name prefix and the rest are fillers. With
                // 13 weapons there are 16 cells, 13 of them named. rfind with position 0 tests for
                // a prefix.
                named += item->name().rfind("widgetWeapon_", 0) == 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(cells, c.rows * 4);
        EXPECT_EQ(named, c.weapons);
        // Loading the grid again chooses the first weapon of the new stock.
        EXPECT_EQ(view()->getSelectedWeapon(), unlocked[0]);
    }
    // The count is divided by four and rounded up, with three as the least: 0 gives 3, 16 gives 4
    // and 17 gives 5.
    EXPECT_EQ(RkViewWeapons::rowCount(0), 3);
    EXPECT_EQ(RkViewWeapons::rowCount(16), 4);
    EXPECT_EQ(RkViewWeapons::rowCount(17), 5);
}

TEST_F(RkWeaponsTest, BuyingFiveChecksAndChargesFiveTimesThePrice) {
    openWeapons();
    // The thompson (100 money) is chosen first; the player has 500 money.
    ASSERT_EQ(view()->getSelectedWeapon()->name.getString(), "WEAPON_thompson");
    EXPECT_EQ(game->textOf("labWeaponName"), "Thompson");
    // The count starts at 1, so five taps make 6 and the price 600, more than the 500 the player
    // has.
    for (int i = 0; i < 5; ++i) tapAndWait("Weapon/btnAdd");
    EXPECT_EQ(game->textOf("txtShopCount"), "6");
    tapAndWait("Weapon/btnShoppingWeapon");
    game->advanceFrames(2);
    // The shortage is found before anything is sent: no request goes out, and the quick shop is
    // called for type 3, the currency of this price.
    EXPECT_EQ(sent(RkViewWeapons::kBuyType), 0u);
    ASSERT_EQ(RkQuickShop::calls().size(), 1u);
    EXPECT_EQ(RkQuickShop::calls()[0], std::vector<int>{3});
    EXPECT_EQ(lastNotice(), "Not enough Money");
    game->advanceSeconds(0.5);
    tapAndWait("DialogTempShop/btnClose");
    game->advanceSeconds(0.5);

    // One less makes 5 x 100 = 500, exactly the player's money, so a price equal to the balance
    // must be accepted and leaves 0.
    tapAndWait("Weapon/btnSub");
    tapAndWait("Weapon/btnShoppingWeapon");
    ASSERT_TRUE(game->waitForReplies(RkViewWeapons::kBuyType));
    game->advanceFrames(2);
    EXPECT_EQ(user()->diamond.get(), 0);
    EXPECT_EQ(user()->getWeaponCount("WEAPON_thompson"), 7);
    EXPECT_EQ(game->textOf("widgetWeapon_WEAPON_thompson/txtWeaponCount"), "7");
    EXPECT_EQ(lastNotice(), "Bought");
    // The stored record has to agree with the player's data in memory on both the balance and the
    // count.
    const std::string stored = storedRecord();
    EXPECT_NE(stored.find("\"diamond\":0"), std::string::npos);
    EXPECT_NE(stored.find("{\"name\":\"WEAPON_thompson\",\"count\":7}"), std::string::npos);
    // The count stays after a buy and goes back to 1 on a choice.
    EXPECT_EQ(game->textOf("txtShopCount"), "5");
    tapAndWait("widgetWeapon_WEAPON_garand");
    EXPECT_EQ(game->textOf("txtShopCount"), "1");
    // At 1 the minus button has no effect, so the count cannot reach 0.
    tapAndWait("Weapon/btnSub");
    EXPECT_EQ(game->textOf("txtShopCount"), "1");
    game->assertIdle();
    tapAndWait("btnBack");
    game->advanceSeconds(1.0);
    const std::string saved = quitAndReadPlayerFile();
    EXPECT_NE(saved.find("<weapon name=\"WEAPON_thompson\" count=\"7\"/>"), std::string::npos)
        << saved;
}

TEST_F(RkWeaponsTest, SellingOneRefundsSixtyPercentFloored) {
    openWeapons();
    // The garand is priced 100 oil; the sample thompson's 5 oil went to money.
    tapAndWait("widgetWeapon_WEAPON_garand");
    // The refund is 100 x 0.6 = 60, which takes the oil from 3000 to 3060 and the stock from 10 to
    // 9.
    tapAndWait("Weapon/btnSellWeapon");
    ASSERT_TRUE(game->waitForReplies(RkViewWeapons::kSellType));
    game->advanceFrames(2);
    EXPECT_EQ(user()->curr_oil.get(), 3060);
    EXPECT_EQ(user()->getWeaponCount("WEAPON_garand"), 9);
    EXPECT_EQ(game->textOf("widgetWeapon_WEAPON_garand/txtWeaponCount"), "9");
    EXPECT_EQ(lastNotice(), "Sold");
    EXPECT_TRUE(analyticsCarry("WEAPON_garand:1"));
    EXPECT_NE(storedRecord().find("\"curr_oil\":3060"), std::string::npos);

    // The bazooka keeps the sample's price: 5 oil gives 3 back.
    tapAndWait("widgetWeapon_WEAPON_bazooka");
    tapAndWait("Weapon/btnSellWeapon");
    // The 2 is the total of sell replies in this test, with the garand's included.
    ASSERT_TRUE(game->waitForReplies(RkViewWeapons::kSellType, 2));
    game->advanceFrames(2);
    EXPECT_EQ(user()->curr_oil.get(), 3063);

    // Nothing is sold from an empty stock.
    user()->getWeapon("WEAPON_bazooka")->count.set(0);
    tapAndWait("Weapon/btnSellWeapon");
    game->advanceFrames(2);
    // Still the two earlier sales: with a count of 0 the tap is refused before a request is sent.
    EXPECT_EQ(sent(RkViewWeapons::kSellType), 2u);
    game->assertIdle();
}

TEST_F(RkWeaponsTest, RepliesAreAppliedByWhatTheyNameNotByTheChoiceOnScreen) {
    openWeapons();
    RkViewWeapons* weapons = view();
    tapAndWait("widgetWeapon_WEAPON_garand");
    for (int i = 0; i < 4; ++i) tapAndWait("Weapon/btnAdd");
    ASSERT_EQ(weapons->shopCount.get(), 5);
    rapidjson::Document reply;
    reply.Parse("{\"weapon_name\":\"WEAPON_thompson\",\"count\":2}");
    // The reply names two thompsons while the garand is chosen with a shop count of 5. The
    // thompson goes from 2 to 4 and the money from 500 to 500 - 2 x 100 = 300, so neither the
    // choice nor the shop count is used.
    weapons->onNetCallShopWeaponEvent(reply);
    EXPECT_EQ(user()->getWeaponCount("WEAPON_thompson"), 4);
    EXPECT_EQ(user()->diamond.get(), 300);
    weapons->onNetCallSellWeaponEvent(reply);
    EXPECT_EQ(user()->getWeaponCount("WEAPON_thompson"), 2);
    EXPECT_EQ(user()->getWeaponCount("WEAPON_garand"), 10);
    // floor(100 x 0.6 x 2).
    EXPECT_EQ(user()->diamond.get(), 420);
    EXPECT_EQ(weapons->getSelectedWeapon()->name.getString(), "WEAPON_garand");
    // A count below 1 or an unknown weapon changes nothing.
    reply.Parse("{\"weapon_name\":\"WEAPON_thompson\",\"count\":-3}");
    weapons->onNetCallShopWeaponEvent(reply);
    reply.Parse("{\"weapon_name\":\"WEAPON_thomp\",\"count\":3}");
    weapons->onNetCallShopWeaponEvent(reply);
    EXPECT_EQ(user()->getWeaponCount("WEAPON_thompson"), 2);
    // The unknown name is the beginning of a real one, so the lookup must compare whole names. It
    // must not create an entry either.
    EXPECT_EQ(user()->getWeapon("WEAPON_thomp"), nullptr);
    EXPECT_EQ(user()->diamond.get(), 420);
}

TEST_F(RkWeaponsTest, TheDescriptionButtonOpensOnlyWebAddresses) {
    openWeapons();
    tapAndWait("Weapon/btnWeaponDesc");
    ASSERT_FALSE(game->webPagesOpened().empty());
    EXPECT_EQ(game->webPagesOpened().back(), "http://wiki.local/weapon/WEAPON_thompson");
    // The list of opened pages keeps growing, so the second tap is judged by whether its size
    // stays the same.
    const size_t pages = game->webPagesOpened().size();
    game->pressBack();
    game->advanceSeconds(0.5);
    tapAndWait("widgetWeapon_WEAPON_bazooka");
    tapAndWait("Weapon/btnWeaponDesc");
    EXPECT_EQ(game->webPagesOpened().size(), pages);
}

TEST_F(RkWeaponsTest, WithNoWeaponNothingIsChosenAndTheDetailsStayHidden) {
    reachHome();
    // The stock is emptied before the view opens, because opening it chooses a weapon. Setting
    // counts to 0 is not enough, since such entries still count as stock, so they are then removed
    // from the front until none is left.
    stockFirst(0);
    while (user()->weapons.size() > 0) user()->weapons.remove(user()->weapons.at(0));
    openView("btnArmament");
    ASSERT_NE(view(), nullptr);
    EXPECT_EQ(view()->getSelectedWeapon(), nullptr);
    EXPECT_EQ(game->findNode("panRightContainer"), nullptr);
    auto* list = dynamic_cast<engine::ui::ListView*>(game->findNode("lsViewWeapons"));
    ASSERT_NE(list, nullptr);
    // An empty stock still gets the least number of rows, filled with empty cells.
    EXPECT_EQ(list->itemCount(), 3u);
    game->assertIdle();
}

}  // namespace

/*
 * Opens the small shop that offers goods for resource types the player lacks, and checks its list,
 * a purchase and its closing. The shop lives next to the dialog system: it can be open while no
 * dialog is current, or while another one is, and must not change which one that is. Tests open it
 * by a direct call with type codes and wait with settle() before tapping.
 */
#include <string>
#include <vector>

#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkDialogBase.h"
#include "Classes/framework/RkDialogByConfirm.h"
#include "Classes/online/RkDialogTempShop.h"
#include "Classes/tutorial/RkInductionData.h"
#include "engine/ui/ListView.h"
#include "tests/online/RkShopTest.h"

namespace {

using RkDialogTempShopTest = RkShopTest;

// The codes are passed as 2, 1 on purpose, so a list that followed their order would start with
// ammunition. Type 1 brings in goods 1 and 7, type 2 goods 2.
TEST_F(RkDialogTempShopTest, ListsTheGoodsOfTheMissingTypesAndSellsThem) {
    ASSERT_NO_FATAL_FAILURE(reachHome());
    RkDialogTempShop* dialog = RkDialogTempShop::showDialog({2, 1});
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(settle());
    // Shop order, not the order of the codes: oil 1, ammunition 2, oil 7.
    auto* list = dynamic_cast<engine::ui::ListView*>(dialog->findInChildByName("lstGoods"));
    ASSERT_NE(list, nullptr);
    std::vector<std::string> names;
    for (engine::Node* item : list->items()) {
        names.push_back(item->name());
        EXPECT_FLOAT_EQ(item->scaleX(), 0.9f);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"widgetGoods_1", "widgetGoods_2", "widgetGoods_7"}));
    EXPECT_TRUE(RkInductionData::getRkInductionData()->existsUI("DialogTempShop"));
    // It stands beside a dialog, not as one.
    EXPECT_EQ(RkDialogBase::getCurrDialog(), nullptr);

    RkUserData* user = RkUserData::getRkUserData();
    const int ammos = user->curr_ammos.get();
    const int money = user->diamond.get();
    ASSERT_NO_FATAL_FAILURE(buy(2));
    ASSERT_TRUE(game->waitForReplies(220001));
    ASSERT_TRUE(settle());
    // Goods 2 costs 8 diamonds and gives 500 ammunition; the stored record must show the same
    // gain.
    EXPECT_EQ(user->curr_ammos.get(), ammos + 500);
    EXPECT_EQ(user->diamond.get(), money - 8);
    EXPECT_EQ(storedInt("curr_ammos"), ammos + 500);

    ASSERT_TRUE(game->tap("DialogTempShop/btnClose"));
    game->advanceFrames(2);
    // Closing has to remove both the node and the shop's entry in the tutorial's list of open UI.
    EXPECT_EQ(game->findNode("DialogTempShop"), nullptr);
    EXPECT_FALSE(RkInductionData::getRkInductionData()->existsUI("DialogTempShop"));
}

// The confirm dialog must stay current while the shop is open and after it closes. Had the shop
// taken that place, the final close() would act on the wrong dialog.
TEST_F(RkDialogTempShopTest, StandsBesideTheCurrentDialog) {
    ASSERT_NO_FATAL_FAILURE(reachHome());
    RkDialogByConfirm* confirm = RkDialogByConfirm::create();
    ASSERT_NE(confirm, nullptr);
    confirm->loadJsonWithUI();
    RkDialogBase::showDialog(confirm, nullptr);
    ASSERT_TRUE(settle());
    ASSERT_NE(RkDialogTempShop::showDialog({14}), nullptr);
    ASSERT_TRUE(settle());
    EXPECT_EQ(RkDialogBase::getCurrDialog(), confirm);
    EXPECT_NE(game->findNode("DialogConfirm"), nullptr);
    EXPECT_NE(game->findNode("widgetGoods_4"), nullptr);
    ASSERT_TRUE(game->tap("DialogTempShop/btnClose"));
    game->advanceFrames(2);
    EXPECT_EQ(RkDialogBase::getCurrDialog(), confirm);
    RkDialogBase::close();
    ASSERT_TRUE(settle());
}

// One frame is too short for the opening to finish. The close handler is called directly, so the
// test does not depend on a tap getting through at that moment. The last settle() checks that the
// game comes to rest with the shop gone.
TEST_F(RkDialogTempShopTest, ClosingDuringItsOpeningLeavesInputOn) {
    ASSERT_NO_FATAL_FAILURE(reachHome());
    RkDialogTempShop* dialog = RkDialogTempShop::showDialog({14});
    ASSERT_NE(dialog, nullptr);
    game->advanceFrames(1);
    dialog->onClickCloseEvent(nullptr, engine::ui::TouchEventType::Ended);
    game->advanceFrames(2);
    EXPECT_EQ(game->findNode("DialogTempShop"), nullptr);
    ASSERT_TRUE(settle());
}

}  // namespace

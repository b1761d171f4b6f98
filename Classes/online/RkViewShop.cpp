/*
 * Fills a grid with goods cells from one of two tables and passes payment notifications on to the
 * server. The mode has to be chosen before the layout loads, since loading picks the table and the
 * cell class by it. Notifications arrive through the bridge's receiver, which looks up the live
 * view; each becomes a report, and the player's money changes only when the server's reply is
 * handled.
 */
#include "Classes/online/RkViewShop.h"

#include <algorithm>

#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkMainUIOpeners.h"
#include "Classes/base/RkSkillRules.h"
#include "Classes/data/RkShopData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/online/RkWidgetPayGoodsItem.h"
#include "engine/Log.h"
#include "engine/ui/ScrollView.h"

namespace {
// Set by the constructor to the newest view and not owned; the bridge's receiver reaches the shop
// through it.
RkViewShop* s_viewShop = nullptr;
}  // namespace

RkViewShop* RkViewShop::create() {
    return engine::createWithInit<RkViewShop>();
}

RkViewShop* RkViewShop::getViewShop() {
    return s_viewShop;
}

void RkViewShop::registerWithHome() {
    // An opener registered before the launch (a test's stand-in) stays.
    if (!RkMainUIOpeners::hasViewCreator(RkMainUIViewKind::Shop)) {
        RkMainUIOpeners::setViewCreator(RkMainUIViewKind::Shop, [](bool isShop) -> RkViewBase* {
            RkViewShop* view = RkViewShop::create();
            if (view) view->isShop(isShop);
            return view;
        });
    }
    // Set even when another opener was kept above. The result tells the bridge whether a live shop
    // took the notification: false means no view was there.
    RkJniHelper::setPaymentReceiver([](const std::string& notification, RkJniHelper& helper,
                                       const std::string& platformOrderId) {
        RkViewShop* view = getViewShop();
        if (!view) return false;
        if (notification == "pay") {
            view->pay(helper.getGoodsId(), helper.getOrderId(), platformOrderId);
        } else {
            view->paySuccess(helper.getGoodsCode(), helper.getOrderId(), platformOrderId);
        }
        return true;
    });
}

RkViewShop::RkViewShop() {
    setJsonName("LayerViewShop.csb");
    setUIName("Shop");
    s_viewShop = this;
    _reply.subscribe(this, &RkViewShop::onNetCallEvent);
}

RkViewShop::~RkViewShop() {
    _reply.drop();
    // A newer view may have taken the place already: if B is made while A still lives, A's
    // destruction must leave B registered.
    if (s_viewShop == this) s_viewShop = nullptr;
}

void RkViewShop::cleanup() {
    _reply.drop();
    RkViewBase::cleanup();
}

void RkViewShop::isShop(bool flag) {
    _isShop = flag;
    setUIName(flag ? "Shop" : "Pay");
}

void RkViewShop::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkViewBase::onAfterLoadJsonWithUI(root);
    loadGoods();
}

void RkViewShop::loadGoods() {
    auto* grid = findWidget<engine::ui::ScrollView>("svGoods");
    if (!grid) return;
    grid->removeAllChildren();
    // The list holds plain pointers to the grid's children, so it is emptied together with them.
    _cells.clear();
    RkShopData* shop = RkShopData::getRkShopData();
    const std::vector<RkGoodsTemplate*>& rows =
        (_isShop ? shop->getShop() : shop->getPay()).getRows();
    const int count = static_cast<int>(rows.size());
    const RkSkillRules::Grid layout = RkSkillRules::layOutGrid(
        *grid, count, kMinimumCells, kCellsPerRow, kCellWidth, kCellHeight, kRowGap);
    for (int i = 0; i < layout.cells; ++i) {
        RkWidgetShopGoodsItem* cell =
            _isShop ? RkWidgetShopGoodsItem::create() : RkWidgetPayGoodsItem::create();
        if (!cell) continue;
        // Cells past the goods are fillers: with 7 goods and 18 cells, cells 7 to 17 get no goods
        // and no name but are still loaded and placed.
        if (i < count) {
            cell->goods.set(rows[static_cast<size_t>(i)]);
            cell->setName("widgetGoods_" + std::to_string(rows[static_cast<size_t>(i)]->id.get()));
        }
        cell->loadJsonWithUI();
        cell->setPosition(layout.cellPosition(i));
        grid->addChild(cell);
        _cells.push_back(cell);
    }
}

// Holds what both reports share: type 1 for pay() and 2 for paySuccess(), our order id as
// "randStr" and the platform's as "billNumber".
RkJsonData RkViewShop::reportOf(int type, const std::string& orderId,
                                const std::string& billNumber) {
    RkJsonData json;
    json.add("type", type);
    json.add("randStr", orderId);
    json.add("billNumber", billNumber);
    return json;
}

void RkViewShop::pay(int goodsId, const std::string& orderId, const std::string& billNumber) {
    RkJsonData json = reportOf(1, orderId, billNumber);
    json.add("shop_id", goodsId);
    RkNetWorkScene::sendGameMessage(json, kReportType);
}

void RkViewShop::paySuccess(const std::string& goodsCode, const std::string& orderId,
                            const std::string& billNumber) {
    RkJsonData json = reportOf(2, orderId, billNumber);
    // The goods code goes out as a string here, where pay() sends the numeric id under the same
    // key.
    json.add("shop_id", goodsCode);
    RkNetWorkScene::sendGameMessage(json, kReportType);
    // The goods' own name from the text table, not its code.
    RkScreenReply::showNotice(goodsCode + "_NAME", true, 0);
}

void RkViewShop::onNetCallEvent(engine::Ref* event) {
    const rapidjson::Document* reply = RkNetWorkScene::getReply(event);
    // The reports show no waiting indicator, so their replies leave alone
    // one that a goods cell shows for its own request.
    if (!reply || RkNetWorkScene::getReplyType(*reply) != kReportType) return;
    rapidjson::Document value;
    if (!RkNetWorkScene::getReplyValue(*reply, value)) return;
    // Code 1 means accepted; for another code the server's own message is shown and the player's
    // data stays as it was.
    if (RkNetWorkScene::getReplyCode(value) != 1) {
        RkScreenReply::showNotice(RkNetWorkScene::getReplyText(value, "msg"), false);
        return;
    }
    auto type = value.FindMember("Type");
    // Only a reply of type 2 carries money; one to the first report ends here without changing
    // anything.
    if (type == value.MemberEnd() || !type->value.IsInt() || type->value.GetInt() != 2) return;
    auto money = value.FindMember("Money");
    if (money == value.MemberEnd() || !money->value.IsInt()) {
        engine::log("shop: the payment reply carries no money");
        return;
    }
    RkUserData* user = RkUserData::getRkUserData();
    // The reply gives the new total, not the amount bought: with 100 held and a Money of 160, the
    // player has 160, not 260.
    user->diamond.set(money->value.GetInt());
    user->pay_times.set(RkUtility::addClamped(user->pay_times.get(), 1));
}

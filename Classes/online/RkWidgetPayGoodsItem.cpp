/*
 * Runs a real-money purchase on top of the shop cell. buyGoods puts the goods' name and id on the
 * RkJniHelper bridge and requests an order; onNetCallEvent adds the returned order id and starts
 * the payment. The bridge is shared by all cells, so the goods id on it shows whose purchase is
 * current.
 */
#include "Classes/online/RkWidgetPayGoodsItem.h"

#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkString.h"
#include "Classes/data/RkShopData.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "engine/Log.h"

RkWidgetPayGoodsItem* RkWidgetPayGoodsItem::create() {
    return engine::createWithInit<RkWidgetPayGoodsItem>();
}

RkWidgetPayGoodsItem::RkWidgetPayGoodsItem() {
    setJsonName("LayerWidgetPayGoodsItem.csb");
}

// Needs goods to be set; showGoods calls it after its null check.
std::string RkWidgetPayGoodsItem::countText() const {
    return RkString::FormatString("x%d", goods.get()->num.get());
}

std::string RkWidgetPayGoodsItem::priceText(int price) const {
    return RkString::FormatString("$%d", price);
}

void RkWidgetPayGoodsItem::buyGoods() {
    RkJniHelper::getHelper()->setGoodsCode(goods.get()->name.getString());
    netBuyGoods(goods.get()->id.get());
}

void RkWidgetPayGoodsItem::netBuyGoods(int id) {
    // Stored before sending, because the reply handler compares it with this cell's goods.
    RkJniHelper::getHelper()->setGoodsId(id);
    sendAndWait(RkJsonData(), kOrderType);
}

void RkWidgetPayGoodsItem::onNetCallEvent(engine::Ref* event) {
    rapidjson::Document value;
    if (!takeGoodReply(event, kOrderType, value)) return;
    RkJniHelper* bridge = RkJniHelper::getHelper();
    // A later payment started on other goods owns the bridge now.
    if (bridge->getGoodsId() != goods.get()->id.get()) return;
    const std::string order = RkNetWorkScene::getReplyText(value, "id");
    if (order.empty()) {
        engine::log("shop: the order reply carries no order id");
        return;
    }
    // Must precede pay, which is given the goods' name but not the order.
    bridge->setOrderId(order);
    bridge->pay(goods.get()->name.getString());
}

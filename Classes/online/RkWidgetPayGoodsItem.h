#pragma once

#include "Classes/online/RkWidgetShopGoodsItem.h"

// A cell of the money page: goods bought with real money. Buying opens an
// order (300064); the item whose goods the bridge holds then asks the app's
// Java part to pay, and the shop view reports the payment.
class RkWidgetPayGoodsItem : public RkWidgetShopGoodsItem {
public:
    static constexpr int kOrderType = 300064;

    static RkWidgetPayGoodsItem* create();
    RkWidgetPayGoodsItem();

    void netBuyGoods(int id) override;
    void onNetCallEvent(engine::Ref* event) override;

protected:
    void buyGoods() override;
    std::string countText() const override;
    std::string priceText(int price) const override;
};

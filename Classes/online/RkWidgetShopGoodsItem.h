#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkUILayout.h"

#include <rapidjson/document.h>

class RkEvent;
class RkGoodsTemplate;
class RkJsonData;
class RkWidgetButton;

// One cell of the shop's goods grid (and a row of the quick shop): the
// goods' icon, name, amount and price, and a buy button. Without goods it
// is an empty filler cell. Buying with game money sends 220001; the item
// that sent it shows a refusal, and applies a good reply for its own goods.
class RkWidgetShopGoodsItem : public RkUILayout {
public:
    static constexpr int kBuyType = 220001;

    static RkWidgetShopGoodsItem* create();
    RkWidgetShopGoodsItem();
    ~RkWidgetShopGoodsItem() override;

    virtual void onClickBuyButtonEvent(engine::Ref* sender);
    virtual void netBuyGoods(int id);
    virtual void onNetCallEvent(engine::Ref* event);
    virtual void onNetCallBuyGoodsEvent(const rapidjson::Value& value);
    virtual void bindEvent();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;

    // The price paid: the discount price when it is at least 1.
    static int priceOf(const RkGoodsTemplate& goods);

    RkWidgetButton* getBuyButton() const { return _buyButton; }

    // Null for a filler cell; setting it after loading shows the goods.
    RkDataPropertyDefaultTemplate<RkGoodsTemplate*> goods{nullptr};

protected:
    virtual void buyGoods();
    virtual void showGoods();
    // "txtCount" and the texts of a price.
    virtual std::string countText() const;
    virtual std::string priceText(int price) const;
    // The waiting indicator and the refusal notice belong to the item that
    // sent the request: true, with the reply's value, once for a good reply
    // of the type it waits for; a refusal is shown here.
    bool takeGoodReply(engine::Ref* event, int type, rapidjson::Document& value);
    // Sends the message and, when it went out, waits for its reply.
    void sendAndWait(const RkJsonData& json, int type);

private:
    void onGoodsChanged(engine::Ref* event);

    RkWidgetButton* _buyButton = nullptr;
    RkEventHandlerBase _goodsEvents;
    RkEvent* _goodsHandle = nullptr;
    RkScreenReply _reply;
    bool _pending = false;
};

/*
 * Shows a goods row and runs its purchase for diamonds. Setting goods raises _goodsEvents, which
 * redraws the cell once its layout is loaded. A tap passes through onClickBuyButtonEvent to
 * buyGoods, which checks the limits before netBuyGoods sends the request. sendAndWait sets
 * _pending and takeGoodReply clears it, so a cell accepts a reply only while it waits for one.
 * Derived cells override the texts, the purchase and the reply handling and reuse the rest.
 */
#include "Classes/online/RkWidgetShopGoodsItem.h"

#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkShopData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/framework/RkViewWaiting.h"
#include "Classes/framework/RkWidgetButton.h"
#include "engine/Log.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {
const int kPeopleType = 13;
const char* const kBuyPicture = "image/button/btn_green.png";
// The strike line reaches a little past the price it crosses out.
const float kLineOverhang = 6.f;
const float kIconSide = 64.f;
}  // namespace

RkWidgetShopGoodsItem* RkWidgetShopGoodsItem::create() {
    return engine::createWithInit<RkWidgetShopGoodsItem>();
}

RkWidgetShopGoodsItem::RkWidgetShopGoodsItem() {
    setJsonName("LayerWidgetShopGoodsItem.csb");
    // Links the property to the cell's own event source, so that setting goods from outside
    // reaches onGoodsChanged. The handle is kept for removal in the destructor.
    goods.source = &_goodsEvents;
    _goodsHandle = _goodsEvents.addEvent(this, &RkWidgetShopGoodsItem::onGoodsChanged);
    _reply.subscribe(this, &RkWidgetShopGoodsItem::onNetCallEvent);
}

RkWidgetShopGoodsItem::~RkWidgetShopGoodsItem() {
    // Repeats the drop made in cleanup, for a cell that is destroyed without cleanup having run.
    _reply.drop();
    _goodsEvents.removeEvent(_goodsHandle);
}

void RkWidgetShopGoodsItem::cleanup() {
    _reply.drop();
    RkUILayout::cleanup();
}

// The price really charged: a discount of 1 or more replaces the full price. A price of 100 with a
// discount price of 80 gives 80, and with 0 it gives 100.
int RkWidgetShopGoodsItem::priceOf(const RkGoodsTemplate& goods) {
    const int discount = goods.discount_price.get();
    return discount >= 1 ? discount : goods.price.get();
}

void RkWidgetShopGoodsItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    // The button has to exist before showGoods, which sets its visibility.
    bindEvent();
    showGoods();
}

void RkWidgetShopGoodsItem::onGoodsChanged(engine::Ref* /*event*/) {
    // Goods may be set before loading; there is nothing to draw on yet, and onAfterLoadJsonWithUI
    // shows them later.
    if (getUIRoot()) showGoods();
}

// Swaps the layout's "btnBuy" for an RkWidgetButton that takes over its name, anchor, position and
// parent, with the text of "bmFontBuy" as its caption. Without a placeholder the new button goes
// to the UI root, or to the cell if there is no root.
void RkWidgetShopGoodsItem::bindEvent() {
    auto* label = findWidget<engine::ui::BitmapText>("bmFontBuy");
    auto* placeholder = findWidget<engine::ui::Widget>("btnBuy");
    _buyButton = RkWidgetButton::create(label ? label->getString() : std::string(), kBuyPicture,
                                        kBuyPicture, kBuyPicture);
    if (!_buyButton) return;
    _buyButton->loadJsonWithUI();
    _buyButton->setName("btnBuy");
    _buyButton->getClickEventSource().addEvent(this, &RkWidgetShopGoodsItem::onClickBuyButtonEvent);
    engine::Node* parent = placeholder ? placeholder->parent() : getUIRoot();
    if (placeholder) {
        _buyButton->setAnchorPoint(placeholder->anchorPoint());
        _buyButton->setPosition(placeholder->position());
        // Removed only after its parent, anchor and position have been read, since removal
        // detaches it and may destroy it.
        placeholder->removeFromParent(true);
    }
    (parent ? parent : this)->addChild(_buyButton);
}

std::string RkWidgetShopGoodsItem::countText() const {
    RkAwardItem* award = goods.get()->award.getObject();
    return RkString::FormatString("x%d", award ? award->getAwardNum() : 0);
}

std::string RkWidgetShopGoodsItem::priceText(int price) const {
    return RkString::FormatString("%d", price);
}

// Without goods it hides the container and the button and stops. The texts are built by countText
// and priceText, which derived cells replace; countText reads goods without a test, so it must
// stay below the null check.
void RkWidgetShopGoodsItem::showGoods() {
    RkGoodsTemplate* row = goods.get();
    auto* container = findWidget<engine::ui::Widget>("panContainer");
    if (container) container->setVisible(row != nullptr);
    if (_buyButton) _buyButton->setVisible(row != nullptr);
    if (!row) return;

    RkAwardItem* award = row->award.getObject();
    const int type = award ? award->type.get() : 0;
    if (auto* icon = findWidget<engine::ui::ImageView>("imgGoods")) {
        std::string picture = RkUtility::getIconByType(type, "");
        // An empty path leaves the picture already in the node, which is still resized to 64 by
        // 64.
        if (!picture.empty()) icon->loadTexture(picture);
        RkUtility::setImageSize(icon, kIconSide, kIconSide);
    }
    if (auto* name = findWidget<engine::ui::BitmapText>("bmFontName"))
        name->setString(RkConfigData::getRkConfigData()->getGameObjectTypeString(type));
    if (auto* count = findWidget<engine::ui::Text>("txtCount")) count->setString(countText());
    auto* price = findWidget<engine::ui::Text>("txtPrice");
    // The full price is shown here even when a discount applies: with 100 and 80, "txtPrice" reads
    // 100 and is struck through, while "txtDiscount" reads 80.
    if (price) price->setString(priceText(row->price.get()));

    auto* line = findWidget<engine::ui::Widget>("panLine");
    auto* discount = findWidget<engine::ui::Text>("txtDiscount");
    if (row->discount_price.get() > 0) {
        if (line && price) {
            line->setContentSize(engine::Size(price->contentSize().width + kLineOverhang,
                                              line->contentSize().height));
        }
        if (discount) discount->setString(priceText(row->discount_price.get()));
        return;
    }
    // With no discount the price and its title move to half the cell's height, for example 60 in a
    // cell 120 high, and the discount nodes and strike line are hidden.
    const float middle = contentSize().height / 2;
    if (auto* title = findWidget<engine::ui::BitmapText>("bmFontPriceTitle"))
        title->setPositionY(middle);
    if (price) price->setPositionY(middle);
    if (auto* title = findWidget<engine::ui::BitmapText>("bmFontDiscountTitle"))
        title->setVisible(false);
    if (discount) discount->setVisible(false);
    if (line) line->setVisible(false);
}

void RkWidgetShopGoodsItem::onClickBuyButtonEvent(engine::Ref* /*sender*/) {
    // The one null test for the purchase path: buyGoods, here and in derived cells, uses goods
    // without checking it again.
    if (goods.get()) buyGoods();
}

void RkWidgetShopGoodsItem::buyGoods() {
    RkGoodsTemplate* row = goods.get();
    RkUserData* user = RkUserData::getRkUserData();
    RkAwardItem* award = row->award.getObject();
    // This limit applies only to an award of kPeopleType. At 50 of 50 the purchase is refused
    // before anything is sent; at 49 of 50 it goes on.
    if (award && award->type.get() == kPeopleType &&
        user->curr_peoples.get() >= user->peoples_max.get()) {
        RkScreenReply::showNotice("MSG_PEOPLE_OVERFLOW", true);
        return;
    }
    // Compares with the discounted price, and an exact match is enough: 80 diamonds buy goods at
    // 80. Nothing is deducted here, as the balance is set from the reply.
    if (user->diamond.get() < priceOf(*row)) {
        RkScreenReply::showNotice("USER_MONEY_LACK", true);
        return;
    }
    netBuyGoods(row->id.get());
}

void RkWidgetShopGoodsItem::netBuyGoods(int id) {
    RkJsonData json;
    json.add("id", id);
    sendAndWait(json, kBuyType);
}

void RkWidgetShopGoodsItem::sendAndWait(const RkJsonData& json, int type) {
    // An empty result counts as not sent. Showing the waiting indicator then would leave it open,
    // with no reply coming to close it.
    if (RkNetWorkScene::sendGameMessage(json, type).empty()) return;
    _pending = true;
    RkViewWaiting::showWaiting();
}

// Returns true only for a successful reply to this cell's own waiting request, with its content in
// value. It also ensures that goods is set, which the callers rely on when they read it
// afterwards.
bool RkWidgetShopGoodsItem::takeGoodReply(engine::Ref* event, int type,
                                          rapidjson::Document& value) {
    const rapidjson::Document* reply = RkNetWorkScene::getReply(event);
    if (!reply || !goods.get() || !_pending || RkNetWorkScene::getReplyType(*reply) != type)
        return false;
    // Cleared before the content is checked, so an unreadable or refused reply also ends the wait
    // and lets the player try again.
    _pending = false;
    RkViewWaiting::closeWaiting();
    if (!RkNetWorkScene::getReplyValue(*reply, value)) return false;
    if (RkNetWorkScene::getReplyCode(value) != 1) {
        RkScreenReply::showNotice(RkNetWorkScene::getReplyText(value, "msg"), false);
        return false;
    }
    return true;
}

void RkWidgetShopGoodsItem::onNetCallEvent(engine::Ref* event) {
    rapidjson::Document value;
    if (!takeGoodReply(event, kBuyType, value)) return;
    auto id = value.FindMember("id");
    // IsInt has to come before GetInt, which requires the value to be an integer.
    if (id == value.MemberEnd() || !id->value.IsInt()) {
        engine::log("shop: the purchase reply names no goods");
        return;
    }
    // If the cell was given other goods while waiting, the ids differ and the award of the new row
    // is not handed out.
    if (id->value.GetInt() == goods.get()->id.get()) onNetCallBuyGoodsEvent(value);
}

void RkWidgetShopGoodsItem::onNetCallBuyGoodsEvent(const rapidjson::Value& value) {
    if (RkAwardItem* award = goods.get()->award.getObject()) award->award(false);
    auto money = value.FindMember("money");
    if (money != value.MemberEnd() && money->value.IsInt()) {
        // The reply carries the new balance, not the amount spent: a money of 420 sets diamond to
        // 420 whatever it was before.
        RkUserData::getRkUserData()->diamond.set(money->value.GetInt());
    } else {
        engine::log("shop: the purchase reply carries no money");
    }
    RkScreenReply::showNotice("MSG_BUY_SUCCESS", true, 0);
}

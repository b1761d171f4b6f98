/*
 * Shows a gift and runs its claim from the tap to the granted award. takeGift sends the request
 * and sets _asked; the answer comes back through onNetCallEvent, which grants the awards, redraws
 * and raises takenEvent. Several items can hear the same reply, so a success is matched by bagId
 * and a refusal by _asked. The reply subscription lasts from the constructor to cleanup.
 */
#include "Classes/online/RkWidgetGiftItem.h"

#include <string>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkUserGift.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/framework/RkViewWaiting.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

RkWidgetGiftItem* RkWidgetGiftItem::create() {
    return engine::createWithInit<RkWidgetGiftItem>();
}

RkWidgetGiftItem::RkWidgetGiftItem() {
    setJsonName("LayerWidgetGiftItem.csb");
    _reply.subscribe(this, &RkWidgetGiftItem::onNetCallEvent, "gift item");
}

void RkWidgetGiftItem::cleanup() {
    _reply.drop();
    RkUILayout::cleanup();
}

void RkWidgetGiftItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    bindButton("btnGet",
               [this](engine::Ref* s, engine::ui::TouchEventType t) { onClickGetEvent(s, t); });
    showGift();
}

void RkWidgetGiftItem::showGift() {
    RkUserGiftBase* shown = gift.get();
    if (!shown) return;
    if (auto* icon = findWidget<engine::ui::ImageView>("imgGift"))
        icon->loadTexture(shown->icon.getString());
    if (auto* desc = findWidget<engine::ui::Text>("txtDesc"))
        desc->setString(shown->desc.getString());
    const struct {
        const char* icon;
        const char* amount;
    } kSlots[] = {{"imgIconOne", "txtAwardOne"}, {"imgIconTwo", "txtAwardTwo"}};
    const auto& awards = shown->awards.getRows();
    // With one award, slot 0 is filled and slot 1 is hidden; a third award has no slot and is not
    // shown.
    for (size_t i = 0; i < 2; ++i) {
        auto* icon = findWidget<engine::ui::ImageView>(kSlots[i].icon);
        auto* amount = findWidget<engine::ui::Text>(kSlots[i].amount);
        const bool has = i < awards.size();
        if (icon) icon->setVisible(has);
        if (amount) amount->setVisible(has);
        if (!has) continue;
        if (icon)
            icon->loadTexture(
                RkUtility::getIconByType(awards[i]->type.get(), awards[i]->value.getString()));
        if (amount) amount->setString(std::to_string(awards[i]->getAwardNum()));
    }
    // takeGift tests the same condition again before it sends, so a button left visible by an
    // outdated drawing cannot start a claim.
    if (engine::Node* get = findInChildByName("btnGet")) get->setVisible(shown->canGetAward());
}

void RkWidgetGiftItem::onClickGetEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    takeGift();
}

void RkWidgetGiftItem::takeGift() {
    RkUserGiftBase* shown = gift.get();
    if (!shown || !shown->canGetAward()) {
        RkScreenReply::showNotice("GET_AWARD_FAILURE", true);
        return;
    }
    RkJsonData json;
    json.add("bagId", shown->id.get());
    // An empty result is taken as not sent. Returning here keeps the waiting view from opening for
    // a reply that would not come.
    if (RkNetWorkScene::sendGameMessage(json, kClaimType).empty()) return;
    _asked = true;
    RkViewWaiting::showWaiting();
}

void RkWidgetGiftItem::onNetCallEvent(engine::Ref* event) {
    const rapidjson::Document* reply = RkNetWorkScene::getReply(event);
    // Replies of other types leave before _asked is touched, so an unrelated message does not use
    // up the pending claim.
    if (!reply || RkNetWorkScene::getReplyType(*reply) != kClaimType) return;
    const bool asked = _asked;
    // Cleared before the returns below, so a failed read or a refusal cannot leave the flag set
    // for a later reply.
    _asked = false;
    rapidjson::Document value;
    RkUserGiftBase* shown = gift.get();
    if (!RkScreenReply::readReply(event, kClaimType, value) || !shown) return;
    if (RkNetWorkScene::getReplyCode(value) != 1) {
        // Once, from the item that asked, not once per item of the list.
        if (asked) RkScreenReply::showNotice(RkNetWorkScene::getReplyText(value, "msg"), false);
        return;
    }
    auto bagId = value.FindMember("bagId");
    // A reply with bagId 7 stops here in the item showing gift 5, so that item does not grant its
    // own awards for it.
    if (bagId == value.MemberEnd() || !bagId->value.IsInt() ||
        bagId->value.GetInt() != shown->id.get())
        return;
    // The grant comes before the redraw and the event, so the button test and the listeners see
    // the gift as it is afterwards.
    shown->getAwards();
    RkJniHelper::getHelper()->GameEvent(
        "gift", RkString::FormatString("title:%s", shown->title.getCString()));
    showGift();
    RkAutoDataEvent<RkUserGiftBase*> taken(shown);
    takenEvent.raiseEvent(&taken);
    RkScreenReply::showNotice("GET_AWARD_SUCCESS", true);
}

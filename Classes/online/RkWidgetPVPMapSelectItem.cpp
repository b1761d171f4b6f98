/*
 * Shows an opponent's map and fetches the player's record on it. Loading draws the picture, title
 * and zero counts, then sends the record request; the answer comes back through _reply to
 * onNetCallEvent, which filters it by type and map id before the counts are written. The map has
 * to be set before loading, since without one nothing is drawn or requested. The subscription
 * starts in the constructor and ends in cleanup.
 */
#include "Classes/online/RkWidgetPVPMapSelectItem.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkAssetName.h"
#include "Classes/data/RkPvpBattleData.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/online/RkReplyFields.h"
#include "engine/Log.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"

namespace {
const char kDefaultMap[] = "image/map_small/map_01.png";
const char kTopSelected[] = "image/background/bg_pvp_map_item_top_select.png";
const char kTop[] = "image/background/bg_pvp_map_item_top.png";

}  // namespace

RkWidgetPVPMapSelectItem* RkWidgetPVPMapSelectItem::create() {
    return engine::createWithInit<RkWidgetPVPMapSelectItem>();
}

RkWidgetPVPMapSelectItem::RkWidgetPVPMapSelectItem() {
    setJsonName("LayerWidgetPVPMapSelectItem.csb");
    // Subscribed long before netGetMapFightRecord sends anything, so the answer cannot come before
    // the card is listening.
    _reply.subscribe(this, &RkWidgetPVPMapSelectItem::onNetCallEvent, "PVP map card");
}

void RkWidgetPVPMapSelectItem::cleanup() {
    // Dropped before the base class tears the layout down, so no later reply tries to write counts
    // into it.
    _reply.drop();
    RkUILayout::cleanup();
}

void RkWidgetPVPMapSelectItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    setListViewTouchListener([this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickEvent(sender, type);
    });
    updateUI();
    bindEvent();
    // Comes after updateUI, which would otherwise overwrite the received counts with zeros.
    netGetMapFightRecord();
}

void RkWidgetPVPMapSelectItem::updateUI() {
    RkPVPBattleItem* row = map.get();
    if (!row) return;
    if (auto* picture = findWidget<engine::ui::ImageView>("imgMap")) {
        picture->loadTexture(RkAssetName::imageOr(
            RkString::FormatString("image/map_small/%s.png", row->img.getString().c_str()),
            kDefaultMap));
    }
    if (auto* title = findWidget<engine::ui::BitmapText>("bmFontName"))
        title->setString(row->title.getString());
    // Placeholders until the record arrives. Running updateUI again later brings the zeros back,
    // and they stay until another record is requested and answered.
    setTextByName("txtWinCount", "0");
    setTextByName("txtFailCount", "0");
}

// Only stores the state and swaps the top picture. A tap does not call it, so whoever handles
// clickEvent decides which card is shown as selected.
void RkWidgetPVPMapSelectItem::setSelected(bool on) {
    selected.set(on);
    if (auto* top = findWidget<engine::ui::ImageView>("imgBgTop"))
        top->loadTexture(on ? kTopSelected : kTop);
}

void RkWidgetPVPMapSelectItem::onClickEvent(engine::Ref* /*sender*/,
                                            engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    RkAutoDataEvent<RkWidgetPVPMapSelectItem*> event(this);
    clickEvent.raiseEvent(&event);
}

void RkWidgetPVPMapSelectItem::netGetMapFightRecord() {
    if (!map.get()) return;
    RkJsonData json;
    json.add("season_id", 0);
    // This lock_id is also what onNetCallEvent compares with the reply. If the card is given
    // another map while the request is under way, the answer for the old one no longer matches and
    // is ignored.
    json.add("map_id", map.get()->lock_id.get());
    json.add("type", 1);
    RkNetWorkScene::sendGameMessage(json, kMapRecordType);
}

void RkWidgetPVPMapSelectItem::onNetCallEvent(engine::Ref* event) {
    // Sent without the waiting indicator, so none is closed here.
    const rapidjson::Document* reply = RkNetWorkScene::getReply(event);
    // The type is tested before the value is decoded, so replies to other requests cost little and
    // cause no log line. The map is tested too, because its id is read below.
    if (!reply || RkNetWorkScene::getReplyType(*reply) != kMapRecordType || !map.get()) return;
    rapidjson::Document value;
    if (!RkNetWorkScene::getReplyValue(*reply, value)) {
        engine::log("PVP map card: the map record reply has no readable value");
        return;
    }
    // Every card hears every card's reply.
    if (RkReplyFields::intOr(value, "map_id", -1) != map.get()->lock_id.get()) return;
    // Tested after the map id, so a refusal raises a notice from the card it concerns and not from
    // every card that hears it.
    if (RkNetWorkScene::getReplyCode(value) != 1) {
        RkScreenReply::showNotice(RkNetWorkScene::getReplyText(value, "msg"), false);
        return;
    }
    onNetCallGetMapFightRecordEvent(value);
}

void RkWidgetPVPMapSelectItem::onNetCallGetMapFightRecordEvent(const rapidjson::Value& value) {
    // A count absent from the reply is shown as 0.
    setTextByName("txtWinCount", std::to_string(RkReplyFields::intOr(value, "win", 0)));
    setTextByName("txtFailCount", std::to_string(RkReplyFields::intOr(value, "lose", 0)));
}

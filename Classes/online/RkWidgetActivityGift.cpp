/*
 * Sends a typed gift code to the server and turns the reply into granted awards. The tap handler
 * checks the input and sends the request; the rest happens in onNetCallEvent, which is subscribed
 * in the constructor and dropped in cleanup. The award JSON is first rewritten as XML elements,
 * since the RkAwardItem rows are loaded from XML.
 */
#include "Classes/online/RkWidgetActivityGift.h"

#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkAwardItem.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "engine/ui/TextField.h"

namespace {
// Grants the awards of a 140002 reply. They are built in a scratch
// document of their own, so the player's activity-gift list keeps what the
// server sent in it.
void grantCodeAwards(const rapidjson::Value& awards) {
    if (!awards.IsArray()) return;
    tinyxml2::XMLDocument scratch;
    tinyxml2::XMLElement* list = scratch.NewElement("award");
    scratch.InsertEndChild(list);
    for (const rapidjson::Value& award : awards.GetArray()) {
        // FindMember needs an object, so other entries are skipped and the rest are still granted.
        if (!award.IsObject()) continue;
        tinyxml2::XMLElement* item = scratch.NewElement("item");
        // A missing or non-integer number becomes 0, so an item carries all three attributes
        // whatever the server sent.
        for (const char* key : {"type", "min_num", "max_num"}) {
            auto field = award.FindMember(key);
            item->SetAttribute(key, field != award.MemberEnd() && field->value.IsInt()
                                        ? field->value.GetInt()
                                        : 0);
        }
        auto value = award.FindMember("value");
        item->SetAttribute("value", value != award.MemberEnd() && value->value.IsString()
                                        ? value->value.GetString()
                                        : "");
        list->InsertEndChild(item);
    }
    RkVectorDataTemplate<RkAwardItem> rows;
    // scratch owns the elements and frees them on return; loading and granting both finish before
    // that.
    rows.loadChilds(list);
    RkAwardItem::awardAll(rows);
}
}  // namespace

RkWidgetActivityGift* RkWidgetActivityGift::create() {
    return engine::createWithInit<RkWidgetActivityGift>();
}

RkWidgetActivityGift::RkWidgetActivityGift() {
    setJsonName("LayerWidgetActivityGift.csb");
    _reply.subscribe(this, &RkWidgetActivityGift::onNetCallEvent, "gift code entry");
}

void RkWidgetActivityGift::cleanup() {
    _reply.drop();
    RkUILayout::cleanup();
}

void RkWidgetActivityGift::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    bindButton("btnGet",
               [this](engine::Ref* s, engine::ui::TouchEventType t) { onClickGetEvent(s, t); });
}

void RkWidgetActivityGift::onClickGetEvent(engine::Ref* /*sender*/,
                                           engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    auto* field = findWidget<engine::ui::TextField>("txtInputKey");
    // A missing field counts as an empty one: both end in the notice and nothing is sent.
    const std::string code = field ? field->getString() : std::string();
    if (code.empty()) {
        RkScreenReply::showNotice("INPUT_DATA_ERROR", true);
        return;
    }
    RkJsonData json;
    json.add("CDK", code);
    RkNetWorkScene::sendGameMessageAndWait(json, kRedeemType);
}

void RkWidgetActivityGift::onNetCallEvent(engine::Ref* event) {
    rapidjson::Document value;
    if (!RkScreenReply::readReply(event, kRedeemType, value)) return;
    // Any code other than 1 is a refusal: the server's msg is shown and the field keeps the typed
    // code, so the player can correct it.
    if (RkNetWorkScene::getReplyCode(value) != 1) {
        RkScreenReply::showNotice(RkNetWorkScene::getReplyText(value, "msg"), false);
        return;
    }
    auto awards = value.FindMember("awards");
    if (awards != value.MemberEnd()) grantCodeAwards(awards->value);
    // Reached only on success, though a reply without awards gets here too.
    if (auto* field = findWidget<engine::ui::TextField>("txtInputKey")) field->setString("");
    RkScreenReply::showNotice("GET_AWARD_SUCCESS", true);
}

/*
 * Sends requests and sorts their outcomes. SendMsg stores address and body under a fresh tag, and
 * onHttpRequestCompleted uses that tag to find them again. A failed transfer leads to the
 * reconnection dialog, a reply with code 1 goes to the subscribers, and a refused or unreadable
 * one ends in onRequestNotAnswered. Each of these paths drops the store entry. The static helpers
 * build game messages on top of SendMsg and take replies apart for the screens.
 */
#include "Classes/framework/RkNetWorkScene.h"

#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/framework/RkBattleHttpData.h"
#include "Classes/framework/RkDialogReconnection.h"
#include "Classes/framework/RkPendingRequestStore.h"
#include "Classes/framework/RkViewWaiting.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"

namespace {
const char* const kNetErrorKey = "MSG_NET_ERROR";

void showNotice(const std::string& text, bool isKey) {
    if (RkGameSceneBase* running = RkGameSceneBase::getRuningScene()) {
        running->showBubbleMsg(1, text, isKey);
    }
}

// A reply the game can read is an object whose "code", when present, is an
// integer. "msg" is read only from a refusal, so only there must it be a
// text.
bool isReadableReply(const rapidjson::Document& doc) {
    if (!doc.IsObject()) {
        return false;
    }
    auto code = doc.FindMember("code");
    if (code != doc.MemberEnd() && !code->value.IsInt()) {
        return false;
    }
    // A good reply returns before "msg" is looked at: {"code":1,"msg":5} is readable,
    // {"code":2,"msg":5} is not. An object without "code" can be readable too, but is later
    // handled as a refusal.
    if (code != doc.MemberEnd() && code->value.GetInt() == 1) {
        return true;
    }
    auto msg = doc.FindMember("msg");
    return msg == doc.MemberEnd() || msg->value.IsString();
}

// Tags only have to tell this run's requests apart; a counter never
// repeats, where a random number would now and then overwrite the stored
// address and body of a request still in flight.
unsigned long long s_lastRequestNumber = 0;
}  // namespace

// Null when the next scene is of another kind, so callers have to test the result.
RkNetWorkScene* RkNetWorkScene::getNetWorkScene() {
    return dynamic_cast<RkNetWorkScene*>(getNextScene());
}

std::string RkNetWorkScene::SendMsg(const std::string& url, const std::string& body,
                                    const std::string& tagPrefix) {
    auto* request = new engine::HttpRequest();
    request->setUrl(url);
    request->setBody(body);
    request->setCallback(this, &RkNetWorkScene::onHttpRequestCompleted);
    std::string tag = tagPrefix + "_" + std::to_string(++s_lastRequestNumber);
    request->setTag(tag);
    // Stored before the send, so the entry exists whenever the reply comes in.
    RkPendingRequestStore::getStore().remember(tag, url, body);
    engine::HttpClient::getInstance().send(request);
    // Gives up the reference that new created; the request must not be used here afterwards.
    request->release();
    return tag;
}

void RkNetWorkScene::onHttpRequestCompleted(engine::HttpClient* /*client*/,
                                            engine::HttpResponse* response) {
    // Without a response there is no tag to find an address with, so only the indicator is closed.
    if (!response) {
        RkViewWaiting::closeWaiting();
        return;
    }
    const std::string tag =
        response->getRequest() ? response->getRequest()->getTag() : std::string();
    RkPendingRequestStore& store = RkPendingRequestStore::getStore();
    // The request counts as still open for the player to resend, so onRequestNotAnswered is not
    // called on this path.
    if (!response->succeeded()) {
        RkViewWaiting::closeWaiting();
        showNotice(kNetErrorKey, true);
        openErrorDialog(tag);
        return;
    }
    // Read while the entry still exists; the branches below forget the tag before they pass the
    // address on.
    const std::string url = store.urlOf(tag);
    rapidjson::Document doc;
    if (!RkJsonData::convertJson(doc, response->getBody()) || !isReadableReply(doc)) {
        store.forget(tag);
        treatAsUnreadable(url);
        return;
    }
    auto code = doc.FindMember("code");
    if (code != doc.MemberEnd() && code->value.GetInt() == 1) {
        store.forget(tag);
        // The event points at the local document, so a subscriber that needs data later must copy
        // it. The waiting indicator is not closed on this path, unlike the others.
        RkNetReplyEvent event(&doc);
        _replyEvents.raiseEvent(&event);
        return;
    }
    RkViewWaiting::closeWaiting();
    auto msg = doc.FindMember("msg");
    // A refusal without "msg" shows no notice; the hook below still runs.
    if (msg != doc.MemberEnd()) {
        showNotice(msg->value.GetString(), false);
    }
    store.forget(tag);
    onRequestNotAnswered(url);
}

void RkNetWorkScene::onRequestNotAnswered(const std::string& /*url*/) {}

void RkNetWorkScene::treatAsUnreadable(const std::string& url) {
    RkViewWaiting::closeWaiting();
    showNotice(kNetErrorKey, true);
    onRequestNotAnswered(url);
}

std::string RkNetWorkScene::sendGameMessage(const RkJsonData& json, int type) {
    return sendGameText(json.toString(), type);
}

std::string RkNetWorkScene::sendGameText(const std::string& jsonText, int type) {
    RkNetWorkScene* scene = getNetWorkScene();
    if (!scene) {
        engine::log("no network scene to send message %d", type);
        return std::string();
    }
    RkBattleHttpData* http = RkBattleHttpData::getHttpData();
    return scene->SendMsg(http->getSendUrl(), http->getSendData(jsonText, std::to_string(type)),
                          "");
}

std::string RkNetWorkScene::sendGameMessageAndWait(const RkJsonData& json, int type) {
    return sendGameTextAndWait(json.toString(), type);
}

std::string RkNetWorkScene::sendGameTextAndWait(const std::string& jsonText, int type) {
    std::string tag = sendGameText(jsonText, type);
    // An empty tag means nothing was sent, so no reply would come to take the indicator down.
    if (!tag.empty()) RkViewWaiting::showWaiting();
    return tag;
}

const rapidjson::Document* RkNetWorkScene::getReply(engine::Ref* event) {
    auto* reply = dynamic_cast<RkNetReplyEvent*>(event);
    return reply ? reply->getValue() : nullptr;
}

int RkNetWorkScene::getReplyType(const rapidjson::Value& reply) {
    if (!reply.IsObject()) {
        return 0;
    }
    auto type = reply.FindMember("type");
    if (type == reply.MemberEnd()) {
        return 0;
    }
    // Both {"type":7} and {"type":"7"} give 7; a type of another kind, such as true, gives 0.
    if (type->value.IsInt()) {
        return type->value.GetInt();
    }
    if (type->value.IsString()) {
        return RkUtility::convert<int>(type->value.GetString());
    }
    return 0;
}

void RkNetWorkScene::openErrorDialog(const std::string& tag) {
    RkPendingRequestStore& store = RkPendingRequestStore::getStore();
    RkDialogReconnection* dialog = RkDialogReconnection::create();
    if (dialog) {
        // Address and body are copied into the dialog before the store entry is forgotten at the
        // end, which happens even when no dialog could be made or shown.
        dialog->setAddress(store.urlOf(tag));
        dialog->setBody(store.bodyOf(tag));
        dialog->loadJsonWithUI();
        dialog->placeAtWindowCentre();
        if (RkGameSceneBase* running = getRuningScene()) {
            running->addChild(dialog);
        }
    }
    store.forget(tag);
}

int RkNetWorkScene::getReplyCode(const rapidjson::Value& value) {
    if (!value.IsObject()) {
        return 0;
    }
    auto code = value.FindMember("code");
    return code != value.MemberEnd() && code->value.IsInt() ? code->value.GetInt() : 0;
}

bool RkNetWorkScene::getReplyValue(const rapidjson::Value& reply, rapidjson::Document& out) {
    if (!reply.IsObject()) {
        return false;
    }
    auto value = reply.FindMember("value");
    if (value == reply.MemberEnd()) {
        return false;
    }
    // Text must parse to an object: "{\"a\":1}" is accepted, while "[1]" parses but still gives
    // false. On false, out is not to be used.
    if (value->value.IsString()) {
        return RkJsonData::convertJson(
                   out, std::string(value->value.GetString(), value->value.GetStringLength())) &&
               out.IsObject();
    }
    if (!value->value.IsObject()) {
        return false;
    }
    // A deep copy with out's own allocator, so out stays valid after the reply document is gone.
    out.CopyFrom(value->value, out.GetAllocator());
    return true;
}

std::string RkNetWorkScene::getReplyText(const rapidjson::Value& value, const char* key) {
    if (!value.IsObject()) {
        return std::string();
    }
    auto member = value.FindMember(key);
    // Taking the length along keeps text that contains a null character whole.
    return member != value.MemberEnd() && member->value.IsString()
               ? std::string(member->value.GetString(), member->value.GetStringLength())
               : std::string();
}

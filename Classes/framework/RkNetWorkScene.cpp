#include "Classes/framework/RkNetWorkScene.h"

#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/framework/RkDialogReconnection.h"
#include "Classes/framework/RkPendingRequestStore.h"
#include "Classes/framework/RkViewWaiting.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"

namespace {
const char* const kNetErrorKey = "MSG_NET_ERROR";

void showNotice(const std::string& text, bool isKey) {
    if (RkGameSceneBase* running = RkGameSceneBase::getRuningScene()) {
        running->showBubbleMsg(1, text, isKey);
    }
}

// A reply the game can read is an object whose "code", when present, is an
// integer and whose "msg", when present, is a text.
bool isReadableReply(const rapidjson::Document& doc) {
    if (!doc.IsObject()) {
        return false;
    }
    auto code = doc.FindMember("code");
    if (code != doc.MemberEnd() && !code->value.IsInt()) {
        return false;
    }
    auto msg = doc.FindMember("msg");
    return msg == doc.MemberEnd() || msg->value.IsString();
}
}  // namespace

RkNetWorkScene* RkNetWorkScene::getNetWorkScene() {
    return dynamic_cast<RkNetWorkScene*>(getNextScene());
}

std::string RkNetWorkScene::SendMsg(const std::string& url, const std::string& body,
                                    const std::string& tagPrefix) {
    auto* request = new engine::HttpRequest();
    request->setUrl(url);
    request->setBody(body);
    request->setCallback(this, &RkNetWorkScene::onHttpRequestCompleted);
    std::string tag = tagPrefix + "_" + std::to_string(RkUtility::random(1, 10000000));
    request->setTag(tag);
    RkPendingRequestStore::getStore().remember(tag, url, body);
    engine::HttpClient::getInstance().send(request);
    request->release();
    return tag;
}

void RkNetWorkScene::onHttpRequestCompleted(engine::HttpClient* /*client*/,
                                            engine::HttpResponse* response) {
    if (!response) {
        RkViewWaiting::closeWaiting();
        return;
    }
    const std::string tag =
        response->getRequest() ? response->getRequest()->getTag() : std::string();
    RkPendingRequestStore& store = RkPendingRequestStore::getStore();
    if (!response->succeeded()) {
        RkViewWaiting::closeWaiting();
        showNotice(kNetErrorKey, true);
        openErrorDialog(tag);
        return;
    }
    const std::string url = store.urlOf(tag);
    rapidjson::Document doc;
    if (!RkJsonData::convertJson(doc, response->getBody()) || !isReadableReply(doc)) {
        RkViewWaiting::closeWaiting();
        showNotice(kNetErrorKey, true);
        store.forget(tag);
        onRequestNotAnswered(url);
        return;
    }
    auto code = doc.FindMember("code");
    if (code != doc.MemberEnd() && code->value.GetInt() == 1) {
        store.forget(tag);
        RkNetReplyEvent event(&doc);
        _replyEvents.raiseEvent(&event);
        return;
    }
    RkViewWaiting::closeWaiting();
    auto msg = doc.FindMember("msg");
    if (msg != doc.MemberEnd()) {
        showNotice(msg->value.GetString(), false);
    }
    store.forget(tag);
    onRequestNotAnswered(url);
}

void RkNetWorkScene::onRequestNotAnswered(const std::string& /*url*/) {}

void RkNetWorkScene::openErrorDialog(const std::string& tag) {
    RkPendingRequestStore& store = RkPendingRequestStore::getStore();
    RkDialogReconnection* dialog = RkDialogReconnection::create();
    if (dialog) {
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

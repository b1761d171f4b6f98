/*
 * Filters the replies a network scene raises down to the ones a screen asked for, and unpacks
 * them. The static readers test the message type before they touch anything, so several screens
 * can listen to the same source and ignore each other's replies. Only a matching reply closes the
 * waiting indicator.
 */
#include "Classes/framework/RkScreenReply.h"

#include <algorithm>

#include "Classes/framework/RkViewWaiting.h"
#include "engine/Log.h"

// Clearing both pointers makes a second call do nothing, so the destructor can follow an explicit
// drop.
void RkScreenReply::drop() {
    if (_scene && _handle) _scene->getReplyEventSource().removeEvent(_handle);
    _scene = nullptr;
    _handle = nullptr;
}

void RkScreenReply::noSceneFor(const char* who) {
    engine::log("%s: no network scene; replies will not reach it", who);
}

bool RkScreenReply::readReply(engine::Ref* event, int type, rapidjson::Document& value) {
    const rapidjson::Document* reply = RkNetWorkScene::getReply(event);
    if (!reply || RkNetWorkScene::getReplyType(*reply) != type) return false;
    RkViewWaiting::closeWaiting();
    return RkNetWorkScene::getReplyValue(*reply, value);
}

bool RkScreenReply::readOwnReply(engine::Ref* event, std::initializer_list<int> types,
                                 rapidjson::Document& value, int* type) {
    const rapidjson::Document* reply = RkNetWorkScene::getReply(event);
    if (!reply) return false;
    const int replyType = RkNetWorkScene::getReplyType(*reply);
    if (std::find(types.begin(), types.end(), replyType) == types.end()) return false;
    // The type is stored before the value is read, so the caller has it even when a refusal makes
    // the result false.
    if (type) *type = replyType;
    RkViewWaiting::closeWaiting();
    if (!RkNetWorkScene::getReplyValue(*reply, value)) return false;
    if (RkNetWorkScene::getReplyCode(value) != 1) {
        showNotice(RkNetWorkScene::getReplyText(value, "msg"), false);
        return false;
    }
    return true;
}

void RkScreenReply::showNotice(const std::string& text, bool isKey, int kind) {
    if (RkGameSceneBase* running = RkGameSceneBase::getRuningScene())
        running->showBubbleMsg(kind, text, isKey);
}

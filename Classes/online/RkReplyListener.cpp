/*
 * Ties a screen to the network scene's reply event and helps it to read replies and show notices.
 * listen() keeps the scene together with the subscription, so that drop() removes it from the
 * source it was added to. The scene is not owned, so drop() has to run while it still exists.
 */
#include "Classes/online/RkReplyListener.h"

#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/framework/RkViewWaiting.h"
#include "engine/Log.h"

void RkReplyListener::listen(engine::Ref* target, RkEvent::Handler handler, const char* who) {
    // A second listen() replaces the first subscription instead of adding another.
    drop();
    _scene = RkNetWorkScene::getNetWorkScene();
    if (!_scene) {
        engine::log("%s: no network scene; replies will not reach it", who);
        return;
    }
    _subscription = _scene->getReplyEventSource().addEvent(target, handler);
}

void RkReplyListener::drop() {
    if (_scene && _subscription) _scene->getReplyEventSource().removeEvent(_subscription);
    _scene = nullptr;
    _subscription = nullptr;
}

void RkReplyListener::notice(const std::string& text, bool isKey) {
    if (RkGameSceneBase* running = RkGameSceneBase::getRuningScene())
        running->showBubbleMsg(1, text, isKey);
}

bool RkReplyListener::readReply(engine::Ref* event, int type, rapidjson::Document& value) {
    const rapidjson::Document* reply = RkNetWorkScene::getReply(event);
    if (!reply || RkNetWorkScene::getReplyType(*reply) != type) return false;
    RkViewWaiting::closeWaiting();
    return RkNetWorkScene::getReplyValue(*reply, value);
}

#include "Classes/online/RkReplyListener.h"

#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "engine/Log.h"

void RkReplyListener::listen(engine::Ref* target, RkEvent::Handler handler, const char* who) {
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

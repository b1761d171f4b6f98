/*
 * Builds the login screen through a creator registered from outside, so the scene needs no
 * knowledge of the concrete view class.
 */
#include "Classes/framework/RkStartScene.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/Log.h"

namespace {
RkStartScene::LoginViewCreator& loginViewCreator() {
    static RkStartScene::LoginViewCreator creator;
    return creator;
}
}  // namespace

void RkStartScene::setLoginViewCreator(LoginViewCreator creator) {
    loginViewCreator() = std::move(creator);
}

RkStartScene* RkStartScene::create() {
    return engine::createWithInit<RkStartScene>();
}

void RkStartScene::loadScene() {
    RkNetWorkScene::loadScene();
    RkUtility::playBackgroundMusic("ui_bg");
    // An unset creator and one that returns null end the same way: a log line and a scene without
    // a view.
    RkUILayout* view = loginViewCreator() ? loginViewCreator()() : nullptr;
    if (!view) {
        engine::log("no login view is registered");
        return;
    }
    addChild(view);
    view->loadJsonWithUI();
}

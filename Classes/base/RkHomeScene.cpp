#include "Classes/base/RkHomeScene.h"

#include "Classes/base/RkMainUI.h"
#include "engine/Director.h"

RkHomeScene* RkHomeScene::create() {
    return engine::createWithInit<RkHomeScene>();
}

void RkHomeScene::loadScene() {
    RkNetWorkScene::loadScene();
    setSceneId(1);
    RkMainUI* screen = RkMainUI::create();
    if (!screen) return;
    screen->isPlayOpen = !fromBattle;
    addChild(screen);
    screen->loadJsonWithUI();
    const engine::Size& win = engine::Director::getInstance().winSize();
    const engine::Size& size = screen->contentSize();
    screen->setPosition(win.width / 2 - size.width / 2, win.height / 2 - size.height / 2);
}

#include "Classes/base/RkHomeScene.h"

#include "Classes/base/RkMainUI.h"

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
    screen->placeAtWindowCentre();
}

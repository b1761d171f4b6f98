/*
 * Lets the base scene load first, then adds one editor screen, loads its layout and centres it in
 * the window.
 */
#include "Classes/online/RkPVPEdtiorScene.h"

#include "Classes/online/RkMainPVPEditorUI.h"

RkPVPEdtiorScene* RkPVPEdtiorScene::create() {
    return engine::createWithInit<RkPVPEdtiorScene>();
}

void RkPVPEdtiorScene::loadScene() {
    RkNetWorkScene::loadScene();
    RkMainPVPEditorUI* screen = RkMainPVPEditorUI::create();
    if (!screen) return;
    addChild(screen);
    screen->loadJsonWithUI();
    screen->placeAtWindowCentre();
}

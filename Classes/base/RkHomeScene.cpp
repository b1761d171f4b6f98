/*
 * Sets up the home scene with its single screen and resets the repeatable story scenes.
 */
#include "Classes/base/RkHomeScene.h"

#include "Classes/base/RkMainUI.h"
#include "Classes/tutorial/RkInductionData.h"

RkHomeScene* RkHomeScene::create() {
    return engine::createWithInit<RkHomeScene>();
}

void RkHomeScene::loadScene() {
    RkNetWorkScene::loadScene();
    setSceneId(1);
    RkMainUI* screen = RkMainUI::create();
    if (!screen) return;
    // Must be set before loadJsonWithUI, whose after-load step reads it to choose the opening.
    screen->isPlayOpen = !fromBattle;
    addChild(screen);
    screen->loadJsonWithUI();
    screen->placeAtWindowCentre();
    // Repeatable story scenes play again on every visit home.
    RkInductionData::getRkInductionData()->clearScenarios();
}

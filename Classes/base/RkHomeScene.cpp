#include "Classes/base/RkHomeScene.h"

RkHomeScene* RkHomeScene::create() {
    return engine::createWithInit<RkHomeScene>();
}

void RkHomeScene::loadScene() {
    RkNetWorkScene::loadScene();
    setSceneId(1);
}

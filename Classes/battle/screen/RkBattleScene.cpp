/*
 * Puts a battle on screen: the base scene loads first, then the HUD loads its layout before it is
 * attached, and the story check runs last, after the HUD has had its chance to join.
 */
#include "Classes/battle/screen/RkBattleScene.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/screen/RkMainBattleUI.h"
#include "Classes/tutorial/RkInductionData.h"

RkBattleScene* RkBattleScene::create() {
    return engine::createWithInit<RkBattleScene>();
}

void RkBattleScene::loadScene() {
    RkNetWorkScene::loadScene();
    setSceneId(kSceneId);
    RkUtility::reloadEffect("1");
    if (RkMainBattleUI* hud = RkMainBattleUI::create()) {
        hud->loadJsonWithUI();
        addChild(hud, 0, kHudTag);
        hud->placeAtWindowCentre();
    }
    // A story scene may open at once.
    RkInductionData::getRkInductionData()->checkScenarios();
}

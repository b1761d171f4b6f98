/*
 * Drives the panel shown over a paused battle, from its opening animation to one of its two ways
 * out. Loading the layout starts the animation and binds the buttons; one button clears the
 * world's paused flag and removes the panel, the other reports the battle, ends it and changes
 * scene. The opening flag and the touch lock are taken together in open() and given back in
 * onPlayOpenEnd().
 */
#include "Classes/battle/screen/RkViewBattlePause.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkHomeScene.h"
#include "Classes/battle/screen/RkViewBattleResult.h"
#include "Classes/battle/screen/RkWidgetSoldierPlayedInfo.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkViewWaiting.h"
#include "engine/Timeline.h"

RkViewBattlePause* RkViewBattlePause::create() {
    return engine::createWithInit<RkViewBattlePause>();
}

void RkViewBattlePause::registerWithBattle() {
    // The creator loads the layout before returning, so the side panel receives a panel that is
    // already opening, or null if creation failed.
    RkWidgetSoldierPlayedInfo::setPausePanelCreator([]() -> RkUILayout* {
        RkViewBattlePause* panel = RkViewBattlePause::create();
        if (panel) panel->loadJsonWithUI();
        return panel;
    });
}

void RkViewBattlePause::exitBattle() {
    if (RkBattleWorld* world = RkBattleWorld::getCurrWorld()) world->exitBattle();
    returnHome();
}

void RkViewBattlePause::returnHome() {
    RkHomeScene* home = RkHomeScene::create();
    home->fromBattle = true;
    RkGameSceneBase::changeScene(home);
}

RkViewBattlePause::RkViewBattlePause() {
    setJsonName("LayerViewBattlePause.csb");
}

RkViewBattlePause::~RkViewBattlePause() {
    // A panel removed in mid-opening may not reach onPlayOpenEnd(), so the lock is returned here;
    // after a normal opening this does nothing.
    releaseLock();
}

void RkViewBattlePause::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    _timeline = engine::Timeline::create(getJsonName().getString());
    if (_timeline) runAction(_timeline);
    open();
    bindEvent();
}

void RkViewBattlePause::bindEvent() {
    bindButton("btnContinue", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickContiuneEvent(sender, type);
    });
    bindButton("btnBack", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickBackEvent(sender, type);
    });
}

void RkViewBattlePause::open() {
    if (opening.get()) return;
    opening.set(true);
    if (!_lockHeld) {
        lockTouch();
        _lockHeld = true;
    }
    engine::Timeline::playOnceThen(_timeline, "open", [this] { onPlayOpenEnd(); });
}

void RkViewBattlePause::onPlayOpenEnd() {
    if (_timeline) _timeline->clearLastFrameCallback();
    opening.set(false);
    releaseLock();
}

void RkViewBattlePause::releaseLock() {
    if (!_lockHeld) return;
    // The flag is cleared before unlocking, so one lockTouch() is matched by one unlockTouch().
    _lockHeld = false;
    unlockTouch(0.f);
}

void RkViewBattlePause::onClickContiuneEvent(engine::Ref* /*sender*/,
                                             engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    // The sound comes before the opening check: a tap during the animation clicks but has no other
    // effect.
    RkUtility::playEffect("button", false);
    if (opening.get()) return;
    if (RkBattleWorld* world = RkBattleWorld::getCurrWorld()) world->paused.set(false);
    removeThis();
}

void RkViewBattlePause::onClickBackEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button", false);
    if (opening.get()) return;
    // The report is read from the current world, so it must go out before exitBattle() ends that
    // world.
    RkViewBattleResult::netExitBattle();
    RkViewWaiting::closeWaiting();
    exitBattle();
}

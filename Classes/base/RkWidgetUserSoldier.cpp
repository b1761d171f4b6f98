/*
 * Fills a unit card when its layout loads and runs a press-and-hold tip on the touches that
 * follow. Touching down starts a one-shot timer; if it fires before the touch ends, showTips()
 * puts the tip on the scene, moves shift it and the end of the touch removes it. The tip is found
 * by its tag on the scene, not through a pointer kept here, so cards on one scene share a single
 * tip.
 */
#include "Classes/base/RkWidgetUserSoldier.h"

#include <string>

#include "Classes/Utility/RkString.h"
#include "Classes/base/RkWidgetSoldierTips.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkSoldierBase.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/ui/Text.h"

namespace {

// Only x follows the finger: a touch at 800 gives 800 - 300 = 500, while y stays at half the
// window height.
engine::Vec2 tipPosition(float touchX) {
    return engine::Vec2(touchX - RkWidgetUserSoldier::kTipOffsetX,
                        engine::Director::getInstance().winSize().height / 2.f);
}

}  // namespace

RkWidgetUserSoldier* RkWidgetUserSoldier::create() {
    return engine::createWithInit<RkWidgetUserSoldier>();
}

RkWidgetUserSoldier::RkWidgetUserSoldier() {
    setJsonName("LayerWidgetUserSoldier.csb");
}

RkWidgetUserSoldier::~RkWidgetUserSoldier() = default;

void RkWidgetUserSoldier::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    setListViewTouchListener([this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onTouchEvent(sender, type);
    });
    showInfo();
}

void RkWidgetUserSoldier::showInfo() {
    RkSoldierBase* shown = unit.get();
    if (!shown) return;
    RkConfigData* config = RkConfigData::getRkConfigData();
    if (auto* name = findWidget<engine::ui::Text>("labSoldierName"))
        name->setString(shown->name.getString());
    if (auto* kind = findWidget<engine::ui::Text>("labSoldierType"))
        kind->setString(config->getSoldierTypeString(shown->type.get()));
    // A unit at full strength shows the ALL_SOLDIER text; 7 men of 10 read "7/10".
    if (auto* men = findWidget<engine::ui::Text>("labPeoples")) {
        men->setString(shown->curr_peoples.get() == shown->peoples_max.get()
                           ? config->getString("ALL_SOLDIER")
                           : RkString::FormatString("%d/%d", shown->curr_peoples.get(),
                                                    shown->peoples_max.get()));
    }
    _levelBox.iconType.set(RkWidgetLevelBoxRed);
    _levelBox.reload(findInChildByName("nodeFighting"), shown->getAttLevel(), "imgFighting%d");
}

void RkWidgetUserSoldier::onTouchEvent(engine::Ref* sender, engine::ui::TouchEventType type) {
    if (!tipsEnabled) return;
    auto* area = dynamic_cast<engine::ui::Widget*>(sender);
    switch (type) {
        case engine::ui::TouchEventType::Began:
            if (area) _beganX = area->touchBeganPosition().x;
            // A timer still pending from an earlier touch is dropped first, so the new touch waits
            // its full delay.
            unschedule(&RkWidgetUserSoldier::showTipsTimer);
            scheduleOnce(&RkWidgetUserSoldier::showTipsTimer, kTipDelay);
            break;
        case engine::ui::TouchEventType::Moved:
            if (area) _movedX = area->touchMovePosition().x;
            moveTips();
            break;
        case engine::ui::TouchEventType::Ended:
        case engine::ui::TouchEventType::Canceled:
            // Stopping the timer keeps a short tap from opening a tip after the finger has gone.
            unschedule(&RkWidgetUserSoldier::showTipsTimer);
            removeTips();
            break;
    }
}

void RkWidgetUserSoldier::showTipsTimer(float /*seconds*/) {
    showTips();
}

void RkWidgetUserSoldier::showTips() {
    RkGameSceneBase* scene = RkGameSceneBase::getNextScene();
    if (!scene) return;
    // A tip already on the scene is reused with the unit and place it has; only the pop below
    // plays again.
    auto* tip = dynamic_cast<RkWidgetSoldierTips*>(scene->childByTag(RkWidgetSoldierTips::kTag));
    if (!tip) {
        tip = RkWidgetSoldierTips::create();
        tip->unit.set(unit.get());
        tip->loadJsonWithUI();
        // With the anchor point honoured and set to the middle, setPosition() places the tip's
        // centre.
        tip->setIgnoreAnchorPointForPosition(false);
        tip->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        tip->setPosition(tipPosition(_beganX));
        scene->addChild(tip, 0, RkWidgetSoldierTips::kTag);
    }
    // Two pops running at once would both drive the scale. One pop grows to 1.3 and returns to
    // 1.0, 0.12 s in all.
    tip->stopAllActions();
    tip->runAction(engine::SequenceAction::create(
        {engine::ScaleAction::to(0.06f, 1.3f), engine::ScaleAction::to(0.06f, 1.0f)}));
}

void RkWidgetUserSoldier::moveTips() {
    RkGameSceneBase* scene = RkGameSceneBase::getRuningScene();
    // Moves during the delay find no tip and change nothing here.
    engine::Node* tip = scene ? scene->childByTag(RkWidgetSoldierTips::kTag) : nullptr;
    if (tip) tip->setPosition(tipPosition(_movedX));
}

void RkWidgetUserSoldier::removeTips() {
    RkGameSceneBase* scene = RkGameSceneBase::getNextScene();
    if (scene && scene->childByTag(RkWidgetSoldierTips::kTag))
        scene->removeChildByTag(RkWidgetSoldierTips::kTag);
}

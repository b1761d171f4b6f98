/*
 * Lets either side take an object by holding its point without the opponent. getAction starts a
 * capture, which puts up a timed bar; the bar's end event completes it, and removeWaiting undoes
 * it. ownerCamp changes as soon as a capture starts, so while capturing is set it names the side
 * taking the object. The object's ownerSide follows only on completion.
 */
#include "Classes/battle/ai/RkBattleOtherObjectAI.h"

#include <algorithm>

#include "Classes/battle/RkBattleHudLink.h"
#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleWidgetLoadingBar.h"

RkBattleOtherObjectAI* RkBattleOtherObjectAI::create(RkBattlePlayer* object, int canAtt,
                                                     int canOccupy, int occupyTime,
                                                     int isDetectMode, int isHide) {
    auto* ai = engine::createWithInit<RkBattleOtherObjectAI>();
    ai->canAtt = canAtt;
    ai->canOccupy = canOccupy;
    ai->occupyTime = occupyTime;
    ai->isDetectMode = isDetectMode;
    ai->isHide = isHide;
    if (object) object->setBattleAI(ai);
    return ai;
}

// The bar is a child of the object and can outlast this AI, so its event must not keep a pointer
// to it.
RkBattleOtherObjectAI::~RkBattleOtherObjectAI() {
    if (RkBattleWidgetLoadingBar* bar = getWaitingBar()) bar->getEndEvent().releaseEvent(this);
}

bool RkBattleOtherObjectAI::init() {
    return true;
}

RkBattleWidgetLoadingBar* RkBattleOtherObjectAI::getWaitingBar() const {
    if (!_owner) return nullptr;
    return dynamic_cast<RkBattleWidgetLoadingBar*>(
        _owner->childByTag(RkBattlePlayer::kWaitingBarTag));
}

void RkBattleOtherObjectAI::setObjectVisible(bool visible) {
    if (_owner) _owner->setVisible(visible);
}

int RkBattleOtherObjectAI::getAction(float /*dt*/) {
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (!_owner || !world) return 0;
    const engine::Vec2 point = _owner->getPosition();
    // An object with canAtt 1 does not start a capture here, and a running capture is not started
    // a second time.
    if (canAtt != 1 && !capturing) {
        if (ownerCamp == kSideOwn) {
            if (!isDetectMode) setObjectVisible(true);
            // The holder's presence blocks a capture: with members of both sides at the point
            // nothing starts, with only the enemy there it does.
            if (!world->getPlayerIsCanOccupyOtherObject(point, kSideOwn, false) &&
                world->getPlayerIsCanOccupyOtherObject(point, kSideEnemy, false)) {
                startCapture(kSideEnemy);
            }
        } else if (ownerCamp == kSideEnemy) {
            if (world->getPlayerIsCanOccupyOtherObject(point, kSideOwn, true) || !isHide) {
                setObjectVisible(true);
            }
            if (!world->getPlayerIsCanOccupyOtherObject(point, kSideEnemy, false) &&
                world->getPlayerIsCanOccupyOtherObject(point, kSideOwn, false)) {
                startCapture(kSideOwn);
                RkBattleHudLink::get().setShowObjective(false);
            }
        }
    }
    // A capture is given up only when neither side has a member at the point. An own member there
    // ends the check early, whichever side is capturing.
    if (world->getPlayerIsCanOccupyOtherObject(point, kSideOwn, false)) return 1;
    // Only a capture under way can be given up: an idle point keeps its
    // owner.
    if (capturing && !world->getPlayerIsCanOccupyOtherObject(point, kSideEnemy, false)) {
        removeWaiting();
    }
    return 1;
}

// The camp is switched before the time has run out; removeWaiting relies on this when it switches
// back.
void RkBattleOtherObjectAI::startCapture(int camp) {
    capturing = true;
    ownerCamp = camp;
    playWaiting();
}

void RkBattleOtherObjectAI::playWaiting() {
    if (!_owner) return;
    setObjectVisible(true);
    // A bar already in place is kept, so the object has one countdown and one registered handler.
    if (getWaitingBar()) return;
    RkBattleWidgetLoadingBar* bar = RkBattleWidgetLoadingBar::create();
    bar->setTimeSpan(static_cast<float>(occupyTime));
    bar->loadJsonWithUI();
    bar->setVisible(false);
    // As wide as the object, centred under it.
    const float width = _owner->contentSize().width;
    bar->setWidth(width);
    bar->setPosition(engine::Vec2(0.f, -bar->contentSize().height));
    bar->getEndEvent().addEvent(this, &RkBattleOtherObjectAI::onPlayWaitingEndEvent);
    _owner->addChild(bar, 0, RkBattlePlayer::kWaitingBarTag);
}

void RkBattleOtherObjectAI::removeWaiting() {
    if (RkBattleWidgetLoadingBar* bar = getWaitingBar()) {
        // Released before the bar goes, so an abandoned capture cannot be completed by a late end
        // event.
        bar->getEndEvent().releaseEvent(this);
        bar->removeFromParent();
    }
    if (!isHide) setObjectVisible(true);
    // Reverses startCapture: an enemy object being taken has camp own and returns to enemy.
    // Without the test, a call on an idle object would hand it to the other side.
    if (capturing) ownerCamp = ownerCamp == kSideOwn ? kSideEnemy : kSideOwn;
    RkBattleHudLink::get().setShowObjective(true);
    capturing = false;
}

void RkBattleOtherObjectAI::onPlayWaitingEndEvent(engine::Ref* /*sender*/) {
    // Cleared ahead of the early returns, so the object does not stay locked in a capture.
    capturing = false;
    RkBattleHudLink::get().setShowObjective(true);
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (!_owner || !world) return;
    const auto& objects = world->getOtherObjects();
    // An object the world no longer lists is only made visible: no result is counted and ownerSide
    // stays as it was.
    if (std::find(objects.begin(), objects.end(), _owner) == objects.end()) {
        setObjectVisible(true);
        return;
    }
    // The two branches balance: taking an object adds 1 under its name and losing it adds -1, so a
    // take followed by a loss sums to 0.
    if (ownerCamp == kSideEnemy) {
        world->removeBattleResultPlayer(_owner);
        world->addNPCResultData(_owner->playerName, -1);
    } else if (ownerCamp == kSideOwn) {
        world->addBattleResultPlayer(_owner);
        world->addNPCResultData(_owner->playerName, 1);
    }
    _owner->ownerSide = ownerCamp;
    if (RkSpritePlayer* sprite = _owner->getSpritePlayer()) {
        // The picture changes only with a completed capture, and the object keeps its facing.
        sprite->run(ownerCamp == kSideOwn ? occupyType : normalType, _owner->getDirection());
    }
}

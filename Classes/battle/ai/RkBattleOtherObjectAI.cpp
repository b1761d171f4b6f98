#include "Classes/battle/ai/RkBattleOtherObjectAI.h"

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

bool RkBattleOtherObjectAI::init() {
    return true;
}

int RkBattleOtherObjectAI::getAction(float /*dt*/) {
    return 0;
}

void RkBattleOtherObjectAI::onPlayWaitingEndEvent(engine::Ref* /*sender*/) {}

void RkBattleOtherObjectAI::playWaiting() {}

void RkBattleOtherObjectAI::removeWaiting() {}

RkBattleWidgetLoadingBar* RkBattleOtherObjectAI::getWaitingBar() const {
    return nullptr;
}

void RkBattleOtherObjectAI::startCapture(int /*camp*/) {}

void RkBattleOtherObjectAI::setObjectVisible(bool /*visible*/) {}

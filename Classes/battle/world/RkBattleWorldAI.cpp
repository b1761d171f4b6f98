/*
 * Gives the map objects, forts and planes their AIs and marks members for withdrawal. A map object
 * needs two calls in order: attachObjectAI creates its AI, then setUpObjectAI looks it up on the
 * object and starts it. The withdrawal mark is a negative startDelay on the member's AI.
 */
#include "Classes/battle/ai/RkBattleFighterAI.h"
#include "Classes/battle/ai/RkBattleFortAI.h"
#include "Classes/battle/ai/RkBattleOtherObjectAI.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkAIData.h"

// The AIs no unit kind names: the world binds them to what it builds.

void RkBattleWorld::attachObjectAI(RkBattlePlayer* object, int canAtt, int canOccupy, int seconds,
                                   int detectMode, int hidden) {
    RkBattleOtherObjectAI::create(object, canAtt, canOccupy, seconds, detectMode, hidden);
}

void RkBattleWorld::setUpObjectAI(RkBattlePlayer* object, int occupiedAnimation,
                                  int neutralAnimation) {
    auto* ai = dynamic_cast<RkBattleOtherObjectAI*>(object->getBattleAI());
    if (ai) {
        // Set before init, so init runs with the object's current owner.
        ai->ownerCamp = object->ownerSide;
        ai->init();
    }
    if (RkSpritePlayer* sprite = object->getSpritePlayer()) {
        sprite->run(object->ownerSide == kSideEnemy ? neutralAnimation : occupiedAnimation,
                    object->getDirection());
    }
}

void RkBattleWorld::attachFortAI(RkBattlePlayer* fort, int aiRow) {
    RkAIData* table = RkAIData::getRkAIData();
    // A row number of 0 or less, or no table, gives a null row; the fort still gets its AI.
    RkAITemplate* row = aiRow > 0 && table ? table->getAI(aiRow) : nullptr;
    RkBattleFortAI::create(fort, row);
    fort->setAIRow(row);
}

void RkBattleWorld::attachFighterAI(RkBattlePlayer* plane, RkBattleFighter* row) {
    RkBattleFighterAI::create(plane, row, engine::Vec2());
}

void RkBattleWorld::orderWithdraw(RkBattlePlayer* member) {
    if (RkBatAIBase* ai = member->getBattleAI()) ai->startDelay.set(-1.0);
}

bool RkBattleWorld::isWithdrawOrdered(RkBattlePlayer* member) {
    RkBatAIBase* ai = member->getBattleAI();
    // No AI counts as ordered, while a delay of exactly 0 does not.
    return !ai || ai->startDelay.get() < 0.0;
}

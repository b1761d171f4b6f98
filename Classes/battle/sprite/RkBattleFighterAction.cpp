/*
 * Flies the plane's node to its end point with an engine action and cleans up when the flight
 * ends. play starts a sequence of move and callback, and the callback takes the plane out in one
 * of two ways, depending on its side. The callback holds this animator by pointer, so the animator
 * must outlive the flight.
 */
#include "Classes/battle/sprite/RkBattleFighterAction.h"

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/sprite/RkBattleActionMember.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkUserData.h"
#include "engine/Actions.h"
#include "engine/Node.h"

void RkBattleFighterAction::play() {
    if (!_member) return;
    engine::Node* node = _member->getMemberNode();
    if (!node) return;
    // MoveAction::by takes an offset: from (100, 50) to (500, 300) it is (400, 250).
    const engine::Vec2 flight = _member->getFlightEndPoint() - node->position();
    node->runAction(engine::SequenceAction::create(
        {engine::MoveAction::by(_member->getFlightSeconds(), flight),
         engine::CallbackAction::create([this](engine::Node* n) { playEndCallback(n); })}));
}

void RkBattleFighterAction::playEndCallback(engine::Node* node) {
    if (!_member) return;
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (_member->getSide() == kSideEnemy) {
        if (!world) return;
        // The row first: taking the plane away can release the member and
        // the AI that holds the row.
        RkBattleFighter* row = _member->getFighterRow();
        world->removeFighter(_member->getBattlePlayer());
        world->removeDataFromCurrFighters(row);
        return;
    }
    if (world) {
        RkUserData* player = RkUserData::peekRkUserData();
        const int cooldown = player ? player->getConfigData("fighter_cd") : 0;
        for (RkBattleFighter* row : world->getRemainFighters()) {
            // With a duration of 120 and a cooldown of 30, the row is due from second 90.
            if (row->duration.get() - cooldown <= world->getBattleSeconds()) {
                world->removeDataFromRemainFighters(row);
                // One plane drops one row, and leaving at once avoids walking on through a list
                // that was just changed.
                break;
            }
        }
    }
    // The plane's outer layout carries it on the map, so that is what goes.
    engine::Node* outer = _member->getOuterNode();
    engine::Node* leaving = outer ? outer : node;
    if (leaving) leaving->removeFromParent(true);
}

#include "Classes/battle/ai/RkBattleCHNFighterAI.h"

#include <vector>

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/ai/RkBattleFighterAI.h"
#include "Classes/battle/unit/RkBattlePlayer.h"

namespace {
// An enemy plane this close to the end of its flight, counting both
// planes' ways, is met.
constexpr int kMeetingReach = 75;
}  // namespace

RkBattleCHNFighterAI* RkBattleCHNFighterAI::create(RkBattlePlayer* plane) {
    auto* ai = engine::createWithInit<RkBattleCHNFighterAI>();
    if (plane) plane->setBattleAI(ai);
    return ai;
}

int RkBattleCHNFighterAI::getAction(float /*dt*/) {
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (!_owner || !world) return -1;
    _owner->setMapPosition(planePosition(_owner));
    const int ownWay = static_cast<int>(_owner->startPoint.distance(_owner->getPosition()));
    const std::vector<RkBattlePlayer*> planes = world->getFighters();
    for (RkBattlePlayer* enemy : planes) {
        if (enemy == _owner || enemy->side == _owner->side || enemy->isWithdrawing()) continue;
        const int flight = static_cast<int>(enemy->startPoint.distance(enemy->endPoint));
        const int flown = static_cast<int>(enemy->startPoint.distance(enemy->getPosition()));
        if (flown + ownWay + kMeetingReach < flight) continue;
        RkBattleFighter* row = enemy->getFighterRow();
        world->removeFighter(enemy);
        if (row) world->removeDataFromCurrFighters(row);
        // This plane leaves the field too; the world lets it go after this
        // call.
        _owner->battleState.set(kSoldierWithdrawn);
        if (engine::Node* outer = _owner->getOuterNode()) outer->setVisible(false);
        return 1;
    }
    return -1;
}

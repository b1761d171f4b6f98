/*
 * Leads an escort from waiting through walking to arrival, one route point per stage. getAction
 * hands back the base class's answer in every case and acts only when that is 1. npcStarted and
 * _arrived are set once and not cleared here, so neither the start nor the arrival repeats.
 */
#include "Classes/battle/ai/RkBattleNPCAI.h"

#include <algorithm>
#include <string>

#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/sprite/RkBattleActionBase.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkScenarioCheck.h"

// Starting at the present time means no pause until a later time is set.
RkBattleNPCAI::RkBattleNPCAI() : pauseUntil(RkDateTime::GetNow()) {}

int RkBattleNPCAI::getAction(float dt) {
    const int answer = RkBatAIBase::getAction(dt);
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (answer != 1 || !_owner || !world || _arrived || !_owner->isVisible()) return answer;
    if (RkDateTime::GetNow().GetSeconds() < pauseUntil.GetSeconds()) return answer;
    if (!npcStarted) {
        for (RkBattlePlayer* other : world->getPlayers()) {
            RkBattleSoldier* s = other->getBattleSoldier();
            // Other escorts and members of a cloaking squad do not set the escort off.
            if (other->side != kSideOwn || other->isNPC || (s && s->isCloaking())) continue;
            if (other->getPosition().distance(_owner->getPosition()) <= kStartDistance) {
                npcStarted = true;
                break;
            }
        }
        if (!npcStarted) return answer;
        RkScenarioCheck::run();
    }
    const std::vector<engine::Vec2>& points = _owner->route;
    // One point or none: the escort is where it has to be.
    if (points.size() < 2) {
        onArrived();
        return answer;
    }
    const int last = static_cast<int>(points.size()) - 1;
    // The index is a public field, so it is clamped before use: with four points, 7 becomes 3 and
    // -1 becomes 0.
    npcRouteIndex = std::min(std::max(npcRouteIndex, 0), last);
    npcNextPoint = points[static_cast<size_t>(npcRouteIndex)];
    // The move is ordered again at each decision until the point is reached.
    if (_owner->getPosition().distance(npcNextPoint) > kArrivalDistance) {
        squadMoveTo(npcNextPoint);
        return answer;
    }
    // Tested before the increment, which would otherwise read past the end. With three points the
    // index goes from 1 to 2, and reaching point 2 is the arrival.
    if (npcRouteIndex == last) {
        onArrived();
        return answer;
    }
    ++npcRouteIndex;
    npcNextPoint = points[static_cast<size_t>(npcRouteIndex)];
    squadMoveTo(npcNextPoint);
    return answer;
}

void RkBattleNPCAI::onArrived() {
    _arrived = true;
    if (RkBattleActionBase* action = _owner->getBattleAction()) action->hide();
    if (RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld()) {
        world->addBattleResultPlayer(_owner);
        world->addNPCResultData(_owner->playerName + "_4", 1);
    }
}

/*
 * Keeps the pointer to the current battle world and gives the interface its default bodies: two
 * distance searches that walk getPlayers(), and empty answers for worlds without effects or
 * fighters.
 */
#include "Classes/battle/RkBattleWorldAccess.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"

namespace {
// Not owned: setCurrWorld() only stores the pointer, so it must be reset before the world it names
// is destroyed.
RkBattleWorldAccess* currWorld = nullptr;
}

RkBattleWorldAccess* RkBattleWorldAccess::getCurrWorld() {
    return currWorld;
}

void RkBattleWorldAccess::setCurrWorld(RkBattleWorldAccess* world) {
    currWorld = world;
}

const std::vector<RkBattlePlayer*>& RkBattleWorldAccess::noPlayers() {
    // Static because callers get a reference, which must outlive the call.
    static const std::vector<RkBattlePlayer*> none;
    return none;
}

void RkBattleWorldAccess::getPlayersNear(const engine::Vec2& point, float range,
                                         std::vector<RkBattlePlayer*>& out) const {
    out.clear();
    for (RkBattlePlayer* player : getPlayers()) {
        // The comparison is strict: with range 100, a member at exactly 100 is left out.
        if (player->getPosition().distance(point) < range) out.push_back(player);
    }
}

void RkBattleWorldAccess::getPlayerByPointAndRange(std::vector<RkBattlePlayer*>& out,
                                                   const engine::Vec2& point, float range,
                                                   int side) const {
    // out is not cleared, so results of several calls can be gathered in one list.
    for (RkBattlePlayer* member : getPlayers()) {
        if (member->side == side && RkUtility::inPointRange(member->getPosition(), point, range))
            out.push_back(member);
    }
}

const std::vector<RkEffectsBase*>& RkBattleWorldAccess::getEffects() const {
    static const std::vector<RkEffectsBase*> none;
    return none;
}

const std::vector<RkBattleFighter*>& RkBattleWorldAccess::getCurrFighters() const {
    static const std::vector<RkBattleFighter*> none;
    return none;
}

// The squad is passed by value, so this empty body lets it be destroyed as the call ends.
void RkBattleWorldAccess::addSkillFighter(std::unique_ptr<RkBattleSoldier> /*squad*/) {}

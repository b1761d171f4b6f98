#pragma once

#include <memory>
#include <vector>

#include "Classes/battle/ai/RkBattleAIItemBase.h"

class RkBattlePlayer;

// The squad AI: turns a member's and its squad's states into a state code
// and runs every handler registered for it. One manager at a time; the
// world creates it and destroys it.
class RkBattleAIManager {
public:
    // Makes the manager unless one exists; true when this call made it.
    static bool create();
    static RkBattleAIManager* getManager();
    static void destroy();

    // Formation (1, 2, 4) + squad AI state (8, 16, 32) + member AI state
    // (64, 128, 256) + move order (1024 set, 512 clear) + target (2048 has
    // one, 4096 none); 0 for a member without a squad.
    static int getState(RkBattlePlayer* member);
    // One dispatch for the member.
    void doAI(RkBattlePlayer* member);
    // The column following of the follow handler, when a manager exists.
    static void doFollow(RkBattlePlayer* member);
    // The end of an ordered move.
    void onMoveEnd(RkBattlePlayer* member);

    const std::vector<std::unique_ptr<RkBattleAIItemBase>>& getItems() const { return _items; }

    RkBattleAIManager(const RkBattleAIManager&) = delete;
    RkBattleAIManager& operator=(const RkBattleAIManager&) = delete;

private:
    RkBattleAIManager();
    void createAIItem();
    void destroyAIItem();

    std::vector<std::unique_ptr<RkBattleAIItemBase>> _items;
    RkBattleAIFollow _follow;
};

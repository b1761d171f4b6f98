#pragma once

#include <string>

class RkBattleResultCondition;

// The tallies and counters of the battle being fought that the result
// conditions read, and the one call they make back into it. The battle
// world implements it and registers itself while it lives.
class RkBattleWorldState {
public:
    virtual ~RkBattleWorldState() = default;

    // Enemy members of that name removed.
    virtual int getBattleResult(const std::string& name) const = 0;
    // Own units still listed on the side panel.
    virtual int getRemainCHNSoldierCount() const = 0;
    virtual int getNPCResultData(const std::string& name) const = 0;
    // Withdrawals under name; the empty name gives every withdrawal.
    virtual int getFleeData(const std::string& name) const = 0;
    virtual int getCHNTotalLossCount() const = 0;
    // Whole seconds since the battle started.
    virtual int getBattleSeconds() const = 0;
    // The enemy wave that comes next.
    virtual int getCurrBatch() const = 0;
    // At least one unit of the enemy side (20) is on the map.
    virtual bool hasEnemySideUnit() const = 0;
    // Brings in the enemy rows whose "victory_index" is index.
    virtual void loadSoliderByVictory(int index) = 0;
    // A battle is being fought (the layout editor's world is not one); an
    // ended battle still counts until its world goes.
    virtual bool isBattleRunning() const = 0;
    // The level's victory, end and star rules; null without a level.
    virtual RkBattleResultCondition* getResultCondition() const = 0;
    // A member of side is an escort whose AI has already met a player unit.
    virtual bool hasStartedEscort(int side) const = 0;

    // The live battle, or null outside a battle.
    static RkBattleWorldState* getCurrWorld();
    static void setCurrWorld(RkBattleWorldState* world);
};

#pragma once

class RkAITemplate;
class RkBatAIBase;

// The AI classes a unit member can get; which one follows from the unit's
// type, its side and its leader flag.
enum class RkUnitAIKind {
    BattleRoleAI,
    BattleUSARoleAI,
    BattleCHNRocketTubeAI,
    BattleMachineGunAI,
    BattleUSAMachineGunAI,
    BatCHNCureAI,
    BattleTankAI,
    BattleUSATankAI,
    BattleSpyAI,
    BattleNPCAI,
};

// Builds the AI object of a kind with its tuning row (null when the unit's
// row is missing). The battle installs the maker of its AI classes.
class RkUnitAIFactory {
public:
    virtual ~RkUnitAIFactory() = default;
    virtual RkBatAIBase* createAI(RkUnitAIKind kind, RkAITemplate* tuningRow) = 0;

    static void install(RkUnitAIFactory* factory);
    static RkUnitAIFactory* get();
};

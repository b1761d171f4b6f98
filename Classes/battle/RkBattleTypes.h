#pragma once

// The battle's shared numbers. Plain enums: the values are the numbers the
// data tables and the server use, and the code compares them with ints.

// A sprite animation, the "name" column of "xml/animation.xml". -1 in an
// animation list means "nothing": the sprite keeps what it shows.
enum RkAnimationType {
    kAnimationNone = -1,
    kAnimationDefault = 1,
    kAnimationStandToCrouch = 2,
    kAnimationStandToLie = 3,
    kAnimationCrouchToStand = 4,
    kAnimationLieToStand = 5,
    kAnimationWalk = 6,
    kAnimationMove = 7,
    kAnimationCrouchedWalk = 8,
    kAnimationCrouchedMove = 9,
    kAnimationRun = 10,
    kAnimationCrawl = 11,
    kAnimationFireStanding = 12,
    kAnimationFireCrouched = 13,
    kAnimationFireLying = 14,
    kAnimationFireMoving = 15,
    kAnimationDie = 16,
    kAnimationDieCrouched = 17,
    kAnimationDieOther = 18,
    kAnimationThrow = 21,
    kAnimationCall = 22,
    kAnimationStandIdle = 23,
    kAnimationCrouchIdle = 24,
    kAnimationLieIdle = 25,
    kAnimationDieLying = 26,
    kAnimationLieToCrouch = 29,
    kAnimationCrouchToLie = 30,
    kAnimationAfterStandingShot = 31,
    kAnimationAfterCrouchedShot = 32,
    kAnimationVictory = 33,
};

// Postures of the animation types.
enum RkPosture {
    kPostureNone = 0,
    kPostureStanding = 1,
    kPostureCrouching = 2,
    kPostureLying = 3,
};

// Move speeds the animators set on a member.
enum RkSpeedState {
    kSpeedWalk = 1,
    kSpeedRun = 3,
    kSpeedCrawl = 5,
    kSpeedCrouched = 6,
};

// Obstacle polygon colours of "mapXml/<map>.xml".
enum RkObstacleColor {
    kObstacleInfantry = 1,
    kObstacleVehicle = 2,
    kObstacleFire = 3,
    kObstacleCover = 4,
    kObstacleDefence = 5,
};

// A member's unit state.
enum RkBattleSoldierType {
    kSoldierRelaxed = 1,
    kSoldierAlert = 2,
    kSoldierInBattle = 3,
    kSoldierForcedMarch = 4,
    kSoldierWithdrawOrdered = 5,
    kSoldierWithdrawing = 6,
    kSoldierWithdrawn = 7,
};

// The unit state of a member on its way off the map, from the order to go
// until it has gone.
inline bool isWithdrawState(int state) {
    return state >= kSoldierWithdrawOrdered && state <= kSoldierWithdrawn;
}

// Squad AI states (8, 16, 32) and member AI states (64, 128, 256); 64 is
// the one the animators read (under fire).
enum RkBattleAIStateType {
    kSquadBattle = 8,
    kSquadAlert = 16,
    kSquadAtRest = 32,
    kFightUnderFire = 64,
    kMemberBattle = 64,
    kMemberAlert = 128,
    kMemberRelaxed = 256,
};

// Sides of the battle.
enum RkBattleSide {
    kSideOwn = 10,
    kSideEnemy = 20,
    kSideNeutral = 30,
};

// The buffer type of cloaking (the cloaking skill's type): a squad carries it
// while cloaked, and whatever unmasks the squad takes it off.
constexpr int kCloakingBuffer = 3;

// The side that what one side throws or lays strikes: the other of the two
// fighting sides, and no side (0) for anything else.
inline int opposingSide(int side) {
    return side == kSideOwn ? kSideEnemy : side == kSideEnemy ? kSideOwn : 0;
}

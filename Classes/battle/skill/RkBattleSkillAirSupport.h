#pragma once

#include <string>

#include "Classes/battle/skill/RkBattleSkillBase.h"

class RkBattleFighter;

// The air strike: unless a free use is left, it costs the server setting
// "battle_airsupport_diamond" of money; then one own fighter per VIP level
// flies the level's fighter route backwards, in rows of three 150 apart.
// The cost is paid before the checks that can keep the planes on the
// ground (no VIP level, no route), as the game has always done.
class RkBattleSkillAirSupport : public RkBattleSkillBase {
public:
    static constexpr float kFormationStep = 150.f;

    void doSkill() override;

    // The opposite of a facing: 1 and 5, 2 and 6, 3 and 7, 4 and 8.
    static int reverseDirection(int direction);
    // Where plane i of the formation flies relative to the route.
    static engine::Vec2 formationOffset(const RkBattleFighter& row, int index, float mapWidth,
                                        float mapHeight);
    // The plane picture of the server setting "fighter_img" for the facing;
    // "" (logged) when the setting is refused or names no plain picture.
    static std::string planePicture(int facing);

private:
    // Charges the player unless a free use is left; false when the money
    // does not reach.
    bool pay();
    RkBattleFighter* routeRow() const;
    void launch(RkBattleFighter* row, int index, float mapWidth, float mapHeight);
};

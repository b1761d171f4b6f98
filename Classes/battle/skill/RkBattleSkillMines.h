#pragma once

#include <string>

#include "Classes/battle/skill/RkBattleSkillBase.h"

class RkEffectsMines;
class RkSkillLevelTemplate;

// Lays a mine where the squad stands after a wait of "speed" seconds: it
// goes off within "hit" of an enemy, doing "att" within "att_angle". In the
// layout editor each mine is one of the map's allowance.
class RkBattleSkillMines : public RkBattleSkillBase {
public:
    static constexpr const char* kMinePicture = "image/otherObjects/mines.png";

    void doSkill() override;
    void onPlayAnimationEndEvent(engine::Ref* sender) override;

    // A mine of the squad's side, loaded at `point`; null without a squad.
    static RkEffectsMines* layMine(RkBattleSoldier* squad, const engine::Vec2& point, float trigger,
                                   int damage, float radius, RkSkillLevelTemplate* row);

    bool ready = true;
};

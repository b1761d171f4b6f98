#pragma once

#include "Classes/battle/skill/RkBattleSkillBase.h"

class RkEvent;

// Toggles the squad's hold-ground flag, except during a charge; the state
// (the button's icon) follows the flag: 2 while set, 1 otherwise.
class RkBattleSkillStickPosition : public RkBattleSkillBase {
public:
    ~RkBattleSkillStickPosition() override;

    void create(RkBattlePlayer* layout) override;
    // A squad set after creation is bound here.
    void doNormalSkill() override;
    void bindDataEvent() override;
    void removeDataEvent() override;
    void doSkill() override;
    void leaveSoldier() override;
    void onStickStateChangeEvent(engine::Ref* sender);

private:
    RkBattleSoldier* _bound = nullptr;
    RkEvent* _handle = nullptr;
};

#pragma once

#include "Classes/battle/ai/RkBatAIBase.h"

#include "Classes/battle/effect/RkEffectsCloaking.h"

// Spies: cloaked while no player member is near, shown once one comes
// within half the row's range; they patrol or walk on to their point.
class RkBattleSpyAI : public RkBatAIBase {
public:
    ~RkBattleSpyAI() override;
    int getAction(float dt) override;

    // The cloaking effect it plays; null while shown.
    RkEffectsCloaking* getCloakingEffect() const { return _cloakingEffect.get(); }

private:
    engine::RefPtr<RkEffectsCloaking> _cloakingEffect;
};

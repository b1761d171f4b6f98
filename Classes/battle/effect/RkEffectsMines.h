#pragma once

#include <string>
#include <vector>

#include "Classes/battle/effect/RkEffectsBase.h"

// A mine: it waits until a member of the other side comes within its
// trigger range, then, unless every member within its blast radius belongs
// to a squad that can clear mines, hits each of them once and ends.
class RkEffectsMines : public RkEffectsBase {
public:
    static constexpr int kDeminingSkill = 16;

    static RkEffectsMines* create(const std::string& picture);
    RkEffectsMines();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void play() override;
    void onUpdate(float dt);

    float triggerRange = 0.f;
    const std::string& getPicture() const { return _picture; }

private:
    std::string _picture;
    int _targetSide = 0;
};

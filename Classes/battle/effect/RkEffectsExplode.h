#pragma once

#include <string>

#include "Classes/battle/effect/RkEffectsBase.h"
#include "engine/Timeline.h"

// An explosion: its layout's "play" clip once where it was placed, then it
// ends. A layout without the clip ends at once.
class RkEffectsExplode : public RkEffectsBase {
public:
    static RkEffectsExplode* create(const std::string& layout);

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void play() override;

private:
    engine::RefPtr<engine::Timeline> _timeline;
};

#pragma once

#include "Classes/framework/RkUILayout.h"
#include "engine/Ref.h"

namespace engine {
class Timeline;
}

// The medal-won effect of an advanced take ("LayerWidgetMedalHitEffect.csb"):
// plays "open", stays the display time (1.0 s), plays "close" and removes
// itself.
class RkWidgetMedalHitEffect : public RkUILayout {
public:
    static RkWidgetMedalHitEffect* create();
    RkWidgetMedalHitEffect();
    ~RkWidgetMedalHitEffect() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void onPlayOpenEnd();
    virtual void onPlayCloseEnd();

    void open();
    void close();

    float displayTime = 1.0f;

private:
    void closeTimer(float dt);

    engine::RefPtr<engine::Timeline> _timeline;
};

#pragma once

#include "Classes/framework/RkUILayout.h"
#include "engine/Ref.h"

namespace engine {
class Timeline;
}

// The marker where the player last tapped the map: one shared instance,
// put on the current world's map on first show, playing its "play" clip
// for the server setting "world_map_mouse_click_show_time" (seconds, a
// decimal), then hidden.
class RkWorldMouseClick : public RkUILayout {
public:
    // Made and loaded on first use.
    static RkWorldMouseClick* getWorldMouseClick();
    // The instance, or null when none was made.
    static RkWorldMouseClick* peekWorldMouseClick();

    RkWorldMouseClick();
    ~RkWorldMouseClick() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void show(const engine::Vec2& point);
    void playAction(float seconds);
    void onPlayEnd(float dt);

private:
    engine::RefPtr<engine::Timeline> _timeline;
};

#pragma once

#include "Classes/framework/RkUILayout.h"
#include "engine/Ref.h"

namespace engine {
class Timeline;
}

// The reward box shown over the screen when an award is claimed: on the
// next scene at z 1000, centred in the window, it plays its clip "play"
// once and removes itself at the clip's end. A layout without the clip
// removes the box at once, so no box is ever left standing.
class RkMainUIWoodenBox : public RkUILayout {
public:
    static constexpr int kZOrder = 1000;
    static const char* layoutName() { return "LayerWoodenBox.csb"; }
    static const char* clipName() { return "play"; }

    // Creates a box and loads it (logged and skipped without a scene).
    static void play();
    static RkMainUIWoodenBox* create();
    RkMainUIWoodenBox();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void playEnd();
    engine::Timeline* getTimeline() const { return _timeline.get(); }

private:
    engine::RefPtr<engine::Timeline> _timeline;
};

#pragma once

#include "Classes/framework/RkUILayout.h"

namespace engine {
class RadialProgress;
}

// The waiting indicator: tag 5001 on the next scene at z 9999999, a radial
// progress that fills in 1.0 s, mirrors, empties in 1.0 s and unmirrors,
// forever. Its layout covers the screen with a touch panel, so nothing
// under it can be tapped while a request is under way; keys still pass.
class RkViewWaiting : public RkUILayout {
public:
    static constexpr int kTag = 5001;
    static constexpr int kZOrder = 9999999;

    static void showWaiting();
    static void closeWaiting();
    static bool isWaiting();

    static RkViewWaiting* create();
    RkViewWaiting();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void onAction1Callback();
    void onAction2Callback();
    engine::RadialProgress* getProgress() const { return _progress; }

private:
    engine::RadialProgress* _progress = nullptr;
};

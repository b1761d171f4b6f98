#pragma once

#include "Classes/framework/RkViewBase.h"

// The propaganda building's view ("LayerViewProduction.csb", view type 18):
// an animated shell that, once opened, plays its clip "play" in a loop.
class RkViewProjectProduction : public RkViewBase {
public:
    static RkViewProjectProduction* create();
    // The home screen's propaganda button opens this view.
    static void registerWithHome();

    RkViewProjectProduction();
    void onPlayOpenEnd() override;
};

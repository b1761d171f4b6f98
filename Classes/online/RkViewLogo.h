#pragma once

#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"

namespace engine {
class Timeline;
}

// The opening logo of the first scene: plays its "play" clip once and then
// raises the play-over event (once, with a null event), on which the first
// scene starts the data-file sync and removes the logo.
class RkViewLogo : public RkUILayout {
public:
    static RkViewLogo* create();
    // Makes the first scene show this logo.
    static void registerWithFirstScene();

    RkViewLogo();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;

    // The last-frame callback of the logo clip.
    void onPlayEnd();
    void videoPlayOverCallback();

    RkEventHandlerBase playOverEvent;

private:
    engine::Timeline* _timeline = nullptr;
    bool _over = false;
};

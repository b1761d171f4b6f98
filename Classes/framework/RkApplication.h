#pragma once

#include <string>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

class RkDialogByExit;

// The game's entry object. At launch it sets up the display (colour
// 8/8/8/8, depth 24, stencil 8; design resolution 1139 x 640, no border)
// and runs the start-up scene. Going to the background stops the frame
// loop and pauses the music; coming back restarts both. The back and menu
// keys close an open web page, else open the exit dialog unless one is
// open.
class RkApplication : public engine::AppHandler {
public:
    RkApplication();
    ~RkApplication() override;

    static RkApplication* getApplication();
    static RkDialogByExit* getDialogExit();
    static void setDialogExit(RkDialogByExit* dialog);

    bool onLaunch() override;
    void onEnterBackground() override;
    void onEnterForeground() override;

    void onKeyReleased(engine::KeyCode keyCode);
    void leave(const std::string& name);
};

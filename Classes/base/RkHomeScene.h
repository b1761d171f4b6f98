#pragma once

#include "Classes/framework/RkNetWorkScene.h"

// The hub scene (scene id 1): hosts one home screen, RkMainUI.
//
// fromBattle is set by the battle's exits on the new scene before it is
// shown; the home screen then skips its opening animation and reopens the
// fight-mode page in the mode just played.
class RkHomeScene : public RkNetWorkScene {
public:
    static RkHomeScene* create();
    void loadScene() override;

    bool fromBattle = false;
};

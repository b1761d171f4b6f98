#pragma once

#include "Classes/framework/RkNetWorkScene.h"

// The defensive-layout editor's scene: hosts one editor screen,
// RkMainPVPEditorUI, on the PVP map the player state names (pvpMapName).
class RkPVPEdtiorScene : public RkNetWorkScene {
public:
    static RkPVPEdtiorScene* create();
    void loadScene() override;
};

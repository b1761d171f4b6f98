#pragma once

#include "Classes/framework/RkNetWorkScene.h"

// The scene of a running battle (scene id 2): hosts the battle HUD, which
// owns the battle world.
class RkBattleScene : public RkNetWorkScene {
public:
    static constexpr int kSceneId = 2;
    static constexpr int kHudTag = 1000;

    static RkBattleScene* create();
    void loadScene() override;
};

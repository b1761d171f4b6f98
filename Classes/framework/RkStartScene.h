#pragma once

#include <functional>

#include "Classes/framework/RkNetWorkScene.h"

class RkUILayout;

// The login scene: starts the music "ui_bg" and shows the login view.
class RkStartScene : public RkNetWorkScene {
public:
    // The login view registers its creator (a created, not yet loaded view);
    // without one the scene shows no view.
    using LoginViewCreator = std::function<RkUILayout*()>;
    static void setLoginViewCreator(LoginViewCreator creator);

    static RkStartScene* create();
    void loadScene() override;
};

#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/framework/RkUILayout.h"

// The exit dialog the back and menu keys open on the running scene:
// "btnClose" saves the player file and ends the program, "btnPlay" goes on.
// It clears the application's exit-dialog pointer when it goes away, also
// when it dies with its scene, so the back key keeps working.
class RkDialogByExit : public RkUILayout {
public:
    static RkDialogByExit* create();
    RkDialogByExit();
    ~RkDialogByExit() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void onClickBtnCloseEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    void onClickBtnPlayEvent(engine::Ref* sender, engine::ui::TouchEventType type);

    RkDataPropertyDefaultTemplate<RkStringStruct> title;
};

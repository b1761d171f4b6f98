#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/framework/RkDialogBase.h"

class RkUserSuper;

// The dialog after a hero's level-up ("LayerDialogSuperLevelUp.csb"): the
// content text and, in "lstSkills", one slot for each skill the hero may
// now learn. Set the hero before loading.
class RkDialogSuperLevelUp : public RkDialogBase {
public:
    static RkDialogSuperLevelUp* create();
    RkDialogSuperLevelUp();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;

    std::string content;
    RkDataPropertyDefaultTemplate<RkUserSuper*> super{nullptr};
};

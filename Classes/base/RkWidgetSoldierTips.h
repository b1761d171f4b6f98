#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/framework/RkUILayout.h"

class RkSoldierBase;

// The tip a held unit card shows ("LayerWidgetSoldierTips.csb"): the unit's
// name and its weapon's name and picture; without a weapon row (looked up by
// the exact name) the name alone.
class RkWidgetSoldierTips : public RkUILayout {
public:
    static constexpr int kTag = 10010;

    static RkWidgetSoldierTips* create();
    RkWidgetSoldierTips();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void updateUI();

    RkDataPropertyDefaultTemplate<RkSoldierBase*> unit{nullptr};
};

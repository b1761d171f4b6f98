#pragma once

#include "Classes/framework/RkUILayout.h"

// The headquarters' list of the player's buildings above level 0, in
// record order ("LayerWidgetBuildingUpgradeList.csb", "lstBuilding").
class RkWidgetBuildingUpgradeList : public RkUILayout {
public:
    static RkWidgetBuildingUpgradeList* create();
    RkWidgetBuildingUpgradeList();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void loadBuilding();
};

#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/battle/screen/RkWidgetFightItemBase.h"

class RkUserSoldier;

// A squad's card in the troop selection ("LayerWidgetSoldierFightingItem.csb"):
// name, level badge, weapon picture, a bar per man and the costs of taking
// it into battle. Its selection event is
// RkAutoDataEvent<RkWidgetSoldierFightItem*>.
class RkWidgetSoldierFightItem : public RkWidgetFightItemBase {
public:
    static RkWidgetSoldierFightItem* create(RkUserSoldier* squad);
    RkWidgetSoldierFightItem();

    void initInfos() override;

    RkDataPropertyDefaultTemplate<RkUserSoldier*> soldier{nullptr};

protected:
    bool hasUnit() const override { return soldier.get() != nullptr; }
    std::string previewPicture() const override;
    void raiseSelection() override;
};

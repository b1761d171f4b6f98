#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/battle/screen/RkWidgetFightItemBase.h"

class RkUserSuper;

// A hero's card in the troop selection ("LayerWidgetSuperFightingItem.csb"):
// name, head, level badge, medal strip, weapon picture and costs. Its
// selection event is RkAutoDataEvent<RkWidgetSuperFightItem*>.
class RkWidgetSuperFightItem : public RkWidgetFightItemBase {
public:
    static RkWidgetSuperFightItem* create(RkUserSuper* hero);
    RkWidgetSuperFightItem();

    void initInfos() override;

    RkDataPropertyDefaultTemplate<RkUserSuper*> soldier{nullptr};

protected:
    bool hasUnit() const override { return soldier.get() != nullptr; }
    std::string previewPicture() const override;
    void raiseSelection() override;
};

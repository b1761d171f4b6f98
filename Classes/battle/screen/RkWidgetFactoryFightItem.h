#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/battle/screen/RkWidgetFightItemBase.h"

class RkArmamentBase;

// A gun's or tank's card in the troop selection
// ("LayerWidgetFactoryFightingItem.csb"): name, picture and costs. Its
// selection event is RkAutoDataEvent<RkWidgetFactoryFightItem*>.
class RkWidgetFactoryFightItem : public RkWidgetFightItemBase {
public:
    static RkWidgetFactoryFightItem* create(RkArmamentBase* armament);
    RkWidgetFactoryFightItem();

    void initInfos() override;

    RkDataPropertyDefaultTemplate<RkArmamentBase*> armament{nullptr};

protected:
    bool hasUnit() const override { return armament.get() != nullptr; }
    std::string previewPicture() const override;
    void raiseSelection() override;
};

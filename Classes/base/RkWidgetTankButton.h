#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"

class RkArmamentBase;

// A model button of the factory ("LayerWidgetTankButton.csb"): the gun or
// tank row's icon in "imgTank". Touches go on to the list it stands in, so
// the row scrolls; a tap raises the click source with
// RkAutoDataEvent<RkWidgetTankButton*>.
class RkWidgetTankButton : public RkUILayout {
public:
    static RkWidgetTankButton* create();
    RkWidgetTankButton();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    RkEventHandlerBase& getClickEventSource() { return _clickEvents; }
    RkArmamentBase* getModel() const { return model.get(); }

    RkDataPropertyDefaultTemplate<RkArmamentBase*> model{nullptr};

private:
    RkEventHandlerBase _clickEvents;
};

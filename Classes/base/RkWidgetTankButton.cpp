/*
 * Shows a model's icon and turns a finished tap on the layout into a click event that carries the
 * button itself. The model must be set before the layout loads, as the icon is read only then.
 */
#include "Classes/base/RkWidgetTankButton.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkArmamentBase.h"
#include "engine/ui/ImageView.h"

RkWidgetTankButton* RkWidgetTankButton::create() {
    return engine::createWithInit<RkWidgetTankButton>();
}

RkWidgetTankButton::RkWidgetTankButton() {
    setJsonName("LayerWidgetTankButton.csb");
}

void RkWidgetTankButton::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    if (model.get()) {
        if (auto* picture = findWidget<engine::ui::ImageView>("imgTank"))
            picture->loadTexture(model.get()->icon.getString());
    }
    root->setPropagateTouchEvents(true);
    bindTouch(root, [this](engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
        if (type != engine::ui::TouchEventType::Ended) return;
        RkUtility::playEffect("button");
        // The event lives on the stack, so a listener must not keep its address.
        RkAutoDataEvent<RkWidgetTankButton*> event(this);
        _clickEvents.raiseEvent(&event);
    });
}

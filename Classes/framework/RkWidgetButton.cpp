/*
 * Builds a labelled picture button in code and turns a finished tap into an event. create() stores
 * the text and picture paths; the button appears once the caller loads the layout, because setting
 * the touch listener is what builds it.
 */
#include "Classes/framework/RkWidgetButton.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"

RkWidgetButton* RkWidgetButton::create(const std::string& text, const std::string& normal,
                                       const std::string& pressed, const std::string& disabled) {
    RkWidgetButton* widget = engine::createWithInit<RkWidgetButton>();
    if (widget) {
        widget->initWithImage(text, normal, pressed, disabled);
    }
    return widget;
}

RkWidgetButton::RkWidgetButton() {
    setJsonName("LayerWidgetButton.csb");
}

// These values are read when the button is built, so a call after loading does not change a button
// already on screen.
void RkWidgetButton::initWithImage(const std::string& text, const std::string& normal,
                                   const std::string& pressed, const std::string& disabled) {
    _text = text;
    _normal = normal;
    _pressed = pressed;
    _disabled = disabled;
}

void RkWidgetButton::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    setListViewTouchListener(
        [this](engine::Ref* s, engine::ui::TouchEventType t) { onClickEvent(s, t); });
}

// Each call adds a new button with its own label instead of rebinding the old one, and _button and
// _label then point to the newest.
void RkWidgetButton::setListViewTouchListener(TouchCallback callback, const engine::Size& size) {
    _button = engine::ui::Button::create(_normal, _pressed, _disabled);
    _button->setAdaptToContent(true);
    _button->setName("btnTouch");
    bindTouch(_button, std::move(callback));
    _button->setPosition(0.f, 0.f);
    _button->setAnchorPoint(engine::Vec2(0.f, 0.f));
    _button->setPressedActionEnabled(true);

    _label = engine::ui::BitmapText::create(_text, "font/YaHeiFont.fnt");
    _label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The label is centred on the size passed in, not on the picture: 120 x 40 puts it at (60,
    // 20). The two sizes must match for the text to sit in the middle.
    _label->setPosition(size.width / 2, size.height / 2);
    _label->setScale(0.75f);
    _button->addChild(_label);

    addChild(_button, 1000);
    setContentSize(_button->contentSize());
}

void RkWidgetButton::onClickEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) {
        return;
    }
    RkUtility::playEffect("button", false);
    // The event lives on the stack, so handlers must take the widget from it during the call and
    // not keep the event's address.
    RkAutoDataEvent<RkWidgetButton*> event(this);
    _clickEvents.raiseEvent(&event);
}

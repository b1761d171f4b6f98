#pragma once

#include <string>

#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"

namespace engine {
namespace ui {
class BitmapText;
}
}  // namespace engine

// A text button of three pictures (normal, pressed, disabled) and a bitmap
// font label, used by list items. A tap raises RkAutoDataEvent<RkWidgetButton*>
// with the widget on its click event source.
class RkWidgetButton : public RkUILayout {
public:
    // Creates the widget; load it with loadJsonWithUI().
    static RkWidgetButton* create(const std::string& text, const std::string& normal,
                                  const std::string& pressed, const std::string& disabled);
    RkWidgetButton();

    virtual void initWithImage(const std::string& text, const std::string& normal,
                               const std::string& pressed, const std::string& disabled);
    virtual void onClickEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    using RkUILayout::setListViewTouchListener;
    void setListViewTouchListener(TouchCallback callback, const engine::Size& size) override;
    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;

    RkEventHandlerBase& getClickEventSource() { return _clickEvents; }
    engine::ui::Button* getButton() const { return _button; }
    engine::ui::BitmapText* getLabel() const { return _label; }

private:
    std::string _text;
    std::string _normal;
    std::string _pressed;
    std::string _disabled;
    engine::ui::Button* _button = nullptr;
    engine::ui::BitmapText* _label = nullptr;
    RkEventHandlerBase _clickEvents;
};

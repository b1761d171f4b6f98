/*
 * Builds a short announcement that plays itself out and remembers the last text shown. That text
 * is shared by all instances, so show can suppress a repeat even after the earlier widget is gone.
 */
#include "Classes/battle/screen/RkWidgetBattleText.h"

#include "engine/Actions.h"
#include "engine/ui/Text.h"

namespace {
std::string& lastText() {
    static std::string text;
    return text;
}
constexpr float kFadeSeconds = 1.f;
constexpr float kStaySeconds = 2.f;
constexpr float kFontSize = 48.f;
}  // namespace

RkWidgetBattleText* RkWidgetBattleText::create() {
    return engine::createWithInit<RkWidgetBattleText>();
}

RkWidgetBattleText::RkWidgetBattleText() {
    setJsonName("LayerWidgetBattleText.csb");
}

RkWidgetBattleText* RkWidgetBattleText::show(const std::string& text, bool unique) {
    // Only the directly preceding text counts: A, B, A are all shown with unique set, while A, A
    // gives one widget and a null.
    if (unique && text == lastText()) return nullptr;
    lastText() = text;
    RkWidgetBattleText* widget = create();
    if (!widget) return nullptr;
    // Must precede loadJsonWithUI, whose load hook copies _text into the label.
    widget->_text = text;
    widget->loadJsonWithUI();
    widget->placeAtWindowCentre();
    return widget;
}

// Refers to the shared string, which the next show or reset changes; copy it to keep it.
const std::string& RkWidgetBattleText::getLastText() {
    return lastText();
}

void RkWidgetBattleText::resetLastText() {
    lastText().clear();
}

void RkWidgetBattleText::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    if (auto* label = findWidget<engine::ui::Text>("text")) {
        label->setString(_text);
        label->setTextColor(engine::Color3B(255, 0, 0));
        label->setFontSize(kFontSize);
    }
    // Lets the label fade along with the widget, whose opacity is what the actions change. The
    // whole run takes 1 + 2 + 1 = 4 seconds.
    setCascadeOpacityEnabled(true);
    setOpacity(0);
    runAction(engine::SequenceAction::create(
        {engine::FadeAction::in(kFadeSeconds), engine::WaitAction::create(kStaySeconds),
         engine::FadeAction::out(kFadeSeconds), engine::RemoveSelfAction::create()}));
}

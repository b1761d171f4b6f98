/*
 * Flips the selection on a tap and reports it.
 */
#include "engine/ui/CheckBox.h"

namespace engine {
namespace ui {

CheckBox* CheckBox::create() {
    return createWithInit<CheckBox>();
}

CheckBox::CheckBox() {
    setTouchEnabled(true);
}

void CheckBox::onTapped() {
    _selected = !_selected;
    // The copy keeps the callable alive if the handler replaces the listener.
    EventCallback callback = _event;
    if (callback)
        callback(this, _selected ? CheckBoxEventType::Selected : CheckBoxEventType::Unselected);
}

}  // namespace ui
}  // namespace engine

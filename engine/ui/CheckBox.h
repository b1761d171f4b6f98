#pragma once

#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace engine {
namespace ui {

enum class CheckBoxEventType { Selected, Unselected };

// A check box: a tap (a touch that ends inside) toggles it, then raises
// the event with the new state; setting it from code raises nothing.
class CheckBox : public Widget {
public:
    using EventCallback = std::function<void(Ref* sender, CheckBoxEventType type)>;

    static CheckBox* create();
    CheckBox();

    void setSelected(bool selected) { _selected = selected; }
    bool isSelected() const { return _selected; }
    void addEventListener(EventCallback callback) { _event = std::move(callback); }
    // Recorded pictures of the box and its cross.
    void setPictures(const std::string& box, const std::string& cross) {
        _boxPicture = box;
        _crossPicture = cross;
    }
    const std::string& boxPicture() const { return _boxPicture; }
    const std::string& crossPicture() const { return _crossPicture; }

protected:
    void onTapped() override;

private:
    EventCallback _event;
    std::string _boxPicture;
    std::string _crossPicture;
    bool _selected = false;
};

}  // namespace ui
}  // namespace engine

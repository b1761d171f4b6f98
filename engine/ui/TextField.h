#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
namespace ui {

// A text input. Headless there is no keyboard: the string is set by code
// (and by tests); placeholder, length limit and password mode are recorded
// and raise no events.
class TextField : public Widget {
public:
    static TextField* create();
    TextField();

    void setString(const std::string& text) { _text = text; }
    const std::string& getString() const { return _text; }
    void setPlaceholder(const std::string& text) { _placeholder = text; }
    const std::string& placeholder() const { return _placeholder; }
    // 0 is no limit.
    void setMaxLength(int length) { _maxLength = length < 0 ? 0 : length; }
    int maxLength() const { return _maxLength; }
    void setPasswordEnabled(bool on) { _password = on; }
    bool isPasswordEnabled() const { return _password; }
    void setFontSize(float size) { _fontSize = size; }
    float fontSize() const { return _fontSize; }

private:
    std::string _text;
    std::string _placeholder;
    int _maxLength = 0;
    bool _password = false;
    float _fontSize = 20.f;
};

}  // namespace ui
}  // namespace engine

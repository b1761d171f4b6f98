#pragma once

#include "engine/Node.h"

#include <string>
#include <vector>

namespace engine {
namespace ui {

// A label in a TrueType font made in code. With a fixed width the text
// wraps at spaces and the height is measured; without one the label is as
// wide as its longest line.
class TrueTypeLabel : public Node {
public:
    static TrueTypeLabel* create(const std::string& text, const std::string& fontFile,
                                 float fontSize, float fixedWidth = 0.f);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    const std::string& fontFile() const { return _font; }
    float fontSize() const { return _fontSize; }
    void setFixedWidth(float width);
    float fixedWidth() const { return _width; }
    const std::vector<std::string>& lines() const { return _lines; }

private:
    void measure();
    std::string _text;
    std::string _font;
    float _fontSize = 20.f;
    float _width = 0.f;
    std::vector<std::string> _lines;
};

}  // namespace ui
}  // namespace engine

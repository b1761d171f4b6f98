#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
namespace ui {

// Text in a bitmap font (".fnt"). Headless it measures as font size 20;
// scale it like any node.
class BitmapText : public Widget {
public:
    static BitmapText* create();
    static BitmapText* create(const std::string& text, const std::string& fontFile);
    BitmapText();

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFontFile(const std::string& file) { _font = file; }
    const std::string& fontFile() const { return _font; }

protected:
    bool rendererSize(Size& out) const override;

private:
    std::string _text;
    std::string _font;
};

}  // namespace ui
}  // namespace engine

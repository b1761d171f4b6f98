#pragma once

#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

// A panel: a container of a given size. Touch-enabled, it claims touches
// on its area (a blocker) even without a handler. Subclasses override
// onEnter and update like any node.
class Layout : public Widget {
public:
    static Layout* create();
    static Layout* create(const Size& size);

    // Recorded only; a panel draws nothing headless.
    void setBackgroundColor(const Color3B& color) { _background = color; }
    const Color3B& backgroundColor() const { return _background; }
    void setBackgroundOpacity(uint8_t opacity) { _backgroundOpacity = opacity; }
    uint8_t backgroundOpacity() const { return _backgroundOpacity; }

private:
    Color3B _background = Color3B::black();
    uint8_t _backgroundOpacity = 0;
};

}  // namespace ui
}  // namespace engine

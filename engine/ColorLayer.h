#pragma once

#include "engine/Layer.h"

namespace engine {

// A layer filled with one colour; recorded only. It starts at the window
// size like every layer unless a size is given.
class ColorLayer : public Layer {
public:
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, const Size& size);

    // The fill colour with the layer's own alpha (its opacity).
    Color4B fillColor() const { return Color4B(color(), opacity()); }
};

}  // namespace engine

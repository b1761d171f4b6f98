/*
 * Builds layers by splitting an RGBA colour into the node's colour and its opacity, the two parts
 * that fillColor() joins again.
 */
#include "engine/ColorLayer.h"

namespace engine {

ColorLayer* ColorLayer::create(const Color4B& color) {
    ColorLayer* layer = createWithInit<ColorLayer>();
    if (!layer) return nullptr;
    layer->setColor(Color3B(color.r, color.g, color.b));
    layer->setOpacity(color.a);
    return layer;
}

ColorLayer* ColorLayer::create(const Color4B& color, const Size& size) {
    ColorLayer* layer = create(color);
    if (layer) layer->setContentSize(size);
    return layer;
}

}  // namespace engine

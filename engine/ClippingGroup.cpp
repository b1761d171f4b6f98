/*
 * Creates clipping nodes and holds the stencil, which may be null, by a counted reference.
 */
#include "engine/ClippingGroup.h"

namespace engine {

ClippingGroup* ClippingGroup::create(Node* stencil) {
    ClippingGroup* g = createWithInit<ClippingGroup>();
    if (g) g->setStencil(stencil);
    return g;
}

void ClippingGroup::setStencil(Node* stencil) {
    _stencil = RefPtr<Node>(stencil);
}

}  // namespace engine

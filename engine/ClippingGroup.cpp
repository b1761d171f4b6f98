#include "engine/ClippingGroup.h"

namespace engine {

ClippingGroup* ClippingGroup::create(Node* stencil) {
    ClippingGroup* g = createWithInit<ClippingGroup>();
    if (g) g->setStencil(stencil);
    return g;
}

ClippingGroup::~ClippingGroup() {
    if (_stencil) _stencil->release();
}

void ClippingGroup::setStencil(Node* stencil) {
    if (stencil) stencil->retain();
    if (_stencil) _stencil->release();
    _stencil = stencil;
}

}  // namespace engine

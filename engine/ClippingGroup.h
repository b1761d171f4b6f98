#pragma once

#include "engine/Node.h"

namespace engine {

// Children drawn only where (or, inverted, except where) the stencil node
// has alpha above the threshold. Headless, the settings are only recorded:
// touches and hit tests do not look at the stencil.
class ClippingGroup : public Node {
public:
    static ClippingGroup* create(Node* stencil = nullptr);

    // The group keeps the stencil alive; it is not a child.
    void setStencil(Node* stencil);
    Node* stencil() const { return _stencil.get(); }
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    float alphaThreshold() const { return _alphaThreshold; }
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }

private:
    RefPtr<Node> _stencil;
    float _alphaThreshold = 1.f;
    bool _inverted = false;
};

}  // namespace engine

#pragma once

#include "engine/Node.h"

namespace engine {

// A full-window container; a plain layer often carries a touch listener.
// Anchored at its bottom-left, sized to the director's window size.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace engine

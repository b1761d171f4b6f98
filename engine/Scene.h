#pragma once

#include "engine/Node.h"

namespace engine {

// The root of a screen's tree. A new scene takes the director's window
// size as its content size.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine

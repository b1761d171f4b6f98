#pragma once

#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

// A container that would draw its particle children with one texture;
// recorded only.
class ParticleBatch : public Node {
public:
    static ParticleBatch* create(Texture* texture, int capacity);

    Texture* texture() const { return _texture.get(); }
    int capacity() const { return _capacity; }

private:
    RefPtr<Texture> _texture;
    int _capacity = 0;
};

}  // namespace engine

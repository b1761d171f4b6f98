#pragma once

#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

// A container that would draw its particle children with one texture;
// recorded only.
class ParticleBatch : public Node {
public:
    static ParticleBatch* create(Texture* texture, int capacity);
    ~ParticleBatch() override;

    Texture* texture() const { return _texture; }
    int capacity() const { return _capacity; }

private:
    Texture* _texture = nullptr;
    int _capacity = 0;
};

}  // namespace engine

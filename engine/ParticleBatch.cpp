#include "engine/ParticleBatch.h"

namespace engine {

ParticleBatch* ParticleBatch::create(Texture* texture, int capacity) {
    ParticleBatch* b = createWithInit<ParticleBatch>();
    if (!b) return nullptr;
    b->_texture = texture;
    if (texture) texture->retain();
    b->_capacity = capacity;
    return b;
}

ParticleBatch::~ParticleBatch() {
    if (_texture) _texture->release();
}

}  // namespace engine

/*
 * Creates a batch node and records its texture and capacity, or returns null when creation fails.
 */
#include "engine/ParticleBatch.h"

namespace engine {

ParticleBatch* ParticleBatch::create(Texture* texture, int capacity) {
    ParticleBatch* b = createWithInit<ParticleBatch>();
    if (!b) return nullptr;
    b->_texture = RefPtr<Texture>(texture);
    b->_capacity = capacity;
    return b;
}

}  // namespace engine

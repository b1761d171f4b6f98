/*
 * Sizes a new layer to the director's window before running Node's initialisation.
 */
#include "engine/Layer.h"

#include "engine/Director.h"

namespace engine {

Layer* Layer::create() {
    return createWithInit<Layer>();
}

bool Layer::init() {
    setContentSize(Director::getInstance().winSize());
    return Node::init();
}

}  // namespace engine

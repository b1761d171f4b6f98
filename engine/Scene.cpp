#include "engine/Scene.h"

#include "engine/Director.h"

namespace engine {

Scene* Scene::create() {
    return createWithInit<Scene>();
}

// Copies the window size once, before the base class initialises.
bool Scene::init() {
    setContentSize(Director::getInstance().winSize());
    return Node::init();
}

}  // namespace engine

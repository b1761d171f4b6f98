/*
 * Builds a layer of walkers and plugs it into RkMainUIOpeners as the map's walker builder. Each
 * walker is given the layer's path as it is added, so the path must be filled before the first
 * addRole.
 */
#include "Classes/base/RkMainUIRoleManager.h"

#include <utility>

#include "Classes/base/RkMainUIOpeners.h"
#include "Classes/base/RkMainUIRoleMove.h"

RkMainUIRoleManager* RkMainUIRoleManager::create() {
    return engine::createWithInit<RkMainUIRoleManager>();
}

void RkMainUIRoleManager::registerWithHome() {
    RkMainUIOpeners::setWalkerLayerBuilder(
        [](engine::Node* map, const std::vector<engine::Vec2>& path,
           const std::vector<std::pair<engine::Vec2, int>>& walkers) -> engine::Node* {
            RkMainUIRoleManager* layer = create();
            map->addChild(layer);
            layer->loadJsonWithUI();
            layer->getPath() = path;
            for (const auto& walker : walkers) layer->addRole(walker.first, walker.second);
            return layer;
        });
}

// setPath comes before setTargetIndex, which wraps the index by the path's size. Positioning and
// loading come before move(), which takes its direction from the position and does nothing without
// a sprite.
RkMainUIRoleMove* RkMainUIRoleManager::addRole(const engine::Vec2& start, int index) {
    RkMainUIRoleMove* role = RkMainUIRoleMove::create();
    role->setPath(_path);
    role->startPoint.set(start);
    role->setTargetIndex(index);
    role->setPosition(start);
    addChild(role);
    role->loadJsonWithUI();
    role->move();
    _roles.push_back(role);
    return role;
}

void RkMainUIRoleManager::victory() {
    for (RkMainUIRoleMove* role : _roles) role->victory();
}

#pragma once

#include <vector>

#include "Classes/framework/RkUILayout.h"
#include "engine/Geometry.h"

class RkMainUIRoleMove;

// A layer of walkers sharing one closed path over a base map. The creator
// adds it to its parent, loads it, fills the path, then adds the walkers.
class RkMainUIRoleManager : public RkUILayout {
public:
    static RkMainUIRoleManager* create();
    // Makes the home screen's map get its walkers from this layer.
    static void registerWithHome();

    std::vector<engine::Vec2>& getPath() { return _path; }
    // A walker starting at start and heading for path point index.
    RkMainUIRoleMove* addRole(const engine::Vec2& start, int index);
    // Every walker cheers.
    void victory();

    // The walkers, which are children of the layer.
    const std::vector<RkMainUIRoleMove*>& getRoles() const { return _roles; }

private:
    std::vector<engine::Vec2> _path;
    std::vector<RkMainUIRoleMove*> _roles;
};

#pragma once

#include <string>

#include "Classes/online/RkEditorObjectType.h"
#include "engine/Geometry.h"

// One tank, fort or flag the layout editor placed.
struct RkEditorData {
    RkEditorObjectType type = RkEditorObjectType::Tank;
    // The tank's name; empty for forts and flags.
    std::string name;
    engine::Vec2 position;
    // A fort's facing, 1 for a new one.
    int fortDirection = 1;
};

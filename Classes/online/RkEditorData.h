#pragma once

#include <string>

#include "engine/Geometry.h"

// The kind of a palette entry or a placed object of the layout editor.
enum class RkEditorObjectType { Squad = 1, Hero = 2, Tank = 3, Fort = 4, Mine = 5, Flag = 6 };

// One placed tank, fort or flag of the layout editor.
struct RkEditorData {
    RkEditorObjectType type = RkEditorObjectType::Fort;
    // The tank's name; empty for forts and flags.
    std::string name;
    engine::Vec2 position;
    // The facing of a fort, 1 for a new one.
    int fortDirection = 1;
};

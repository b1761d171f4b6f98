#pragma once

#include <string>

namespace engine {
class Node;
}

// Level badges. The player's level shows as ten points: the node's direct
// children named by the format ("level%d") with 1 to 10; each one that is
// a sprite gets the lit point up to the level and the dim point after it.
class RkWidgetLevelBox {
public:
    static void reloadRoleLevel(engine::Node* node, int level);
    static void reloadRoleLevel(engine::Node* node, int level, const std::string& format);

    static const char* litPointPath() { return "image/icon/icon_level_point.png"; }
    static const char* dimPointPath() { return "image/icon/icon_level_point_default.png"; }
};

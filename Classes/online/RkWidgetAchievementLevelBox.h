#pragma once

namespace engine {
class Node;
}

// An achievement's level badge: the images "lvBox_1" to "lvBox_3" under a
// node, lit up to the level and dim after it.
class RkWidgetAchievementLevelBox {
public:
    static void reload(engine::Node* node, int level);

    static const char* litPath() { return "image/icon/icon_level_01.png"; }
    static const char* dimPath() { return "image/icon/icon_level_02.png"; }
};

#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkStringStruct.h"

namespace engine {
class Node;
}

// The picture sets of a level badge; other values draw nothing.
enum RkWidgetLevelBoxType : int {
    RkWidgetLevelBoxGreen = 1,
    RkWidgetLevelBoxGolden = 2,
    RkWidgetLevelBoxRed = 3,
    RkWidgetLevelBoxRedOblate = 4,
};

// Level badges, a value embedded in the cards and views that show one.
//
// A level shows as five boxes of two steps each: the container's direct
// children named by the box name format with 1 to 5 ("lvBox1".."lvBox5");
// box i is half at level 2i - 1, empty below that and full from 2i on.
// The player's level shows as ten points instead: the node's direct
// children named by the format ("level%d") with 1 to 10; each one that is
// a sprite gets the lit point up to the level and the dim point after it.
class RkWidgetLevelBox {
public:
    enum class Step { Half, Empty, Full };

    void reload(int level);
    void reload(engine::Node* node, int level);
    void reload(engine::Node* node, int level, const std::string& format);

    // The picture of one box; null for an icon set outside 1 to 4.
    static const char* boxPicture(int iconSet, Step step);
    // What box i (1 to 5) shows at level.
    static Step boxStep(int box, int level);

    static void reloadRoleLevel(engine::Node* node, int level);
    static void reloadRoleLevel(engine::Node* node, int level, const std::string& format);

    static const char* litPointPath() { return "image/icon/icon_level_point.png"; }
    static const char* dimPointPath() { return "image/icon/icon_level_point_default.png"; }

    // Raise their changes on a source the owner attaches.
    RkDataPropertyDefaultTemplate<RkWidgetLevelBoxType> iconType{RkWidgetLevelBoxGreen};
    RkDataPropertyDefaultTemplate<engine::Node*> container{nullptr};
    RkDataPropertyDefaultTemplate<RkStringStruct> boxNameFormat{RkStringStruct("lvBox%d")};
};

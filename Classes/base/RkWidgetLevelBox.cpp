/*
 * Turns a number into level pictures: boxStep picks the state of each box, boxPicture finds the
 * picture in the chosen icon set and reload puts it on the container's children. The overloads
 * that take a node or a format store them, so a later reload with just a level draws into the same
 * boxes. reloadRoleLevel is static and stores nothing.
 */
#include "Classes/base/RkWidgetLevelBox.h"

#include "Classes/Utility/RkString.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/ui/ImageView.h"

namespace {

// Half, empty and full pictures of icon sets 1 to 4.
const char* const kBoxPictures[4][3] = {
    {"image/icon/icon_green_box_half.png", "image/icon/icon_yellow.png",
     "image/icon/icon_green_box.png"},
    {"image/icon/icon_golden_half.png", "image/icon/icon_red.png", "image/icon/icon_golden.png"},
    {"image/icon/icon_level_red_none_half.png", "image/icon/icon_level_red_none.png",
     "image/icon/icon_level_red_normal.png"},
    {"image/icon/icon_level_red_none_oblate_half.png", "image/icon/icon_level_red_none_oblate.png",
     "image/icon/icon_level_red_normal_oblate.png"},
};

// Badge boxes are image views in the layouts; a sprite in their place
// takes the picture as well.
void showPicture(engine::Node* box, const char* path) {
    if (auto* image = dynamic_cast<engine::ui::ImageView*>(box)) {
        image->loadTexture(path);
    } else if (auto* sprite = dynamic_cast<engine::Sprite*>(box)) {
        sprite->setTexture(path);
    }
}

}  // namespace

const char* RkWidgetLevelBox::boxPicture(int iconSet, Step step) {
    if (iconSet < 1 || iconSet > 4) return nullptr;
    // The columns of the table follow the order of Step, so the two have to change together.
    return kBoxPictures[iconSet - 1][static_cast<int>(step)];
}

RkWidgetLevelBox::Step RkWidgetLevelBox::boxStep(int box, int level) {
    // The half step is tested first, as it would also pass the test for empty. At level 5 boxes 1
    // and 2 are full, box 3 is half (2 x 3 - 1) and boxes 4 and 5 are empty.
    if (level == 2 * box - 1) return Step::Half;
    if (level < 2 * box) return Step::Empty;
    return Step::Full;
}

void RkWidgetLevelBox::reload(int level) {
    engine::Node* node = container.get();
    if (!node) return;
    // The format has to take exactly one int, the box number.
    const std::string format = boxNameFormat.get().text;
    for (int i = 1; i <= 5; ++i) {
        engine::Node* box = node->childByName(RkString::FormatString(format.c_str(), i));
        const char* path = boxPicture(iconType.get(), boxStep(i, level));
        if (box && path) showPicture(box, path);
    }
}

void RkWidgetLevelBox::reload(engine::Node* node, int level) {
    container.set(node);
    reload(level);
}

void RkWidgetLevelBox::reload(engine::Node* node, int level, const std::string& format) {
    container.set(node);
    boxNameFormat.set(RkStringStruct(format));
    reload(level);
}

void RkWidgetLevelBox::reloadRoleLevel(engine::Node* node, int level) {
    reloadRoleLevel(node, level, "level%d");
}

void RkWidgetLevelBox::reloadRoleLevel(engine::Node* node, int level, const std::string& format) {
    if (!node) return;
    for (int i = 1; i <= 10; ++i) {
        auto* point = dynamic_cast<engine::Sprite*>(
            node->childByName(RkString::FormatString(format.c_str(), i)));
        if (!point) continue;
        point->setTexture(i <= level ? litPointPath() : dimPointPath());
    }
}

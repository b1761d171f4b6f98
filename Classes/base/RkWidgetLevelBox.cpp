#include "Classes/base/RkWidgetLevelBox.h"

#include "Classes/Utility/RkString.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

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

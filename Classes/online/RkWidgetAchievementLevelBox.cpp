/*
 * Sets each badge image to lit or dim by comparing its number with the level: level 2 lights boxes
 * 1 and 2 and dims 3.
 */
#include "Classes/online/RkWidgetAchievementLevelBox.h"

#include "Classes/Utility/RkString.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/ui/ImageView.h"

void RkWidgetAchievementLevelBox::reload(engine::Node* node, int level) {
    if (!node) return;
    for (int k = 1; k <= 3; ++k) {
        auto* box = dynamic_cast<engine::ui::ImageView*>(
            RkUILayout::findInChildByName(node, RkString::FormatString("lvBox_%d", k)));
        if (box) box->loadTexture(level >= k ? litPath() : dimPath());
    }
}

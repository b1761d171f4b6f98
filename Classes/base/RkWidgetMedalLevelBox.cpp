/*
 * Shows a medal level as icons worth 16, 4 and 1, the largest first. Level 39 gives two, one and
 * three of them: 2 x 16 + 1 x 4 + 3 x 1. One reload lays them in a single row of a list view, the
 * other in a grid in a scroll view; both clear the old icons first.
 */
#include "Classes/base/RkWidgetMedalLevelBox.h"

#include <algorithm>

#include "Classes/Utility/RkUtility.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"

namespace {

constexpr int kWorth[3] = {16, 4, 1};

}  // namespace

// Plain division that does not take off the larger icons, so the caller has to pass the remainder:
// 7 at position 2 gives 1, while the full 39 would give 9.
int RkWidgetMedalLevelBox::getIconCount(int value, int position) {
    if (value <= 0 || position < 1 || position > 3) return 0;
    return value / kWorth[position - 1];
}

std::string RkWidgetMedalLevelBox::getIconPath(int position) {
    switch (position) {
        case 1:
            return "image/icon/icon_medal.png";
        case 2:
            return "image/icon/icon_medal2.png";
        case 3:
            return "image/icon/icon_medal1.png";
        default:
            return "";
    }
}

engine::ui::ImageView* RkWidgetMedalLevelBox::makeIcon(int position) {
    return engine::ui::ImageView::create(getIconPath(position));
}

int RkWidgetMedalLevelBox::getAndAddIcon(engine::ui::ListView* list, int value, int position,
                                         int& count) {
    const int n = getIconCount(value, position);
    for (int i = 0; i < n && list; ++i) {
        engine::ui::ImageView* icon = makeIcon(position);
        RkUtility::setImageSize(icon, kListIcon, kListIcon);
        list->pushBackCustomItem(icon);
    }
    // Adds to the caller's running total, which reload needs for the list's width.
    count += n;
    return n;
}

void RkWidgetMedalLevelBox::reload(engine::ui::ListView* list, int level) {
    if (!list) return;
    list->removeAllItems();
    int count = 0;
    getAndAddIcon(list, level, 1, count);
    if (level > 0) getAndAddIcon(list, level % 16, 2, count);
    if (level % 16 > 0) getAndAddIcon(list, (level % 16) % 4, 3, count);
    // Six icons have five margins between them; with no icons the list shrinks to nothing.
    const float width = count > 0 ? count * kListIcon + (count - 1) * list->itemsMargin() : 0.f;
    list->setContentSize(engine::Size(width, count > 0 ? kListIcon : 0.f));
}

void RkWidgetMedalLevelBox::reload(engine::ui::ScrollView* view, int level) {
    if (!view) return;
    const int counts[3] = {getIconCount(level, 1), getIconCount(level % 16, 2),
                           getIconCount((level % 16) % 4, 3)};
    view->removeAllChildren();
    const int n = counts[0] + counts[1] + counts[2];
    // Rounds up, so one icon more than a full row opens another row.
    const int rows = (n + kScrollPerRow - 1) / kScrollPerRow;
    const float top = view->contentSize().height;
    const float height = rows > 0 ? rows * kScrollIcon + (rows - 1) * kScrollRowGap : 0.f;
    // The view first: the inner container is never smaller than it.
    view->setContentSize(engine::Size(kScrollWidth, height));
    view->setInnerContainerSize(engine::Size(kScrollWidth, height));
    // Runs on across the three kinds, so a kind starts right after the last icon of the one before
    // and not on a new row.
    int k = 0;
    for (int position = 1; position <= 3; ++position) {
        for (int i = 0; i < counts[position - 1]; ++i, ++k) {
            engine::ui::ImageView* icon = makeIcon(position);
            icon->setAdaptToContent(false);
            icon->setContentSize(engine::Size(kScrollIcon, kScrollIcon));
            icon->setAnchorPoint(engine::Vec2(0.f, 0.f));
            const int row = k / kScrollPerRow;
            icon->setPosition(engine::Vec2((k % kScrollPerRow) * kScrollStep,
                                           top - (row + 1) * kScrollIcon - row * kScrollRowGap));
            view->addChild(icon);
        }
    }
}

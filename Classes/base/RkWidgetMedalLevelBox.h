#pragma once

#include <string>

namespace engine {
namespace ui {
class ImageView;
class ListView;
class ScrollView;
}  // namespace ui
}  // namespace engine

// A level shown as medal icons worth 16 (position 1), 4 (position 2) and
// 1 (position 3): level 37 is two 16s, one 4 and one 1.
//
// The list form fills a list view with 24 x 24 icons and fits the list to
// them; the scroll form lays 19 x 19 icons five to a row, 21 apart, rows 2
// apart, in a 103 wide scroll view that it resizes to the rows. An empty
// row of medals gets a size of 0.
class RkWidgetMedalLevelBox {
public:
    static constexpr int kListIcon = 24;
    static constexpr int kScrollIcon = 19;
    static constexpr int kScrollStep = 21;
    static constexpr int kScrollRowGap = 2;
    static constexpr int kScrollPerRow = 5;
    static constexpr int kScrollWidth = 103;

    static void reload(engine::ui::ListView* list, int level);
    static void reload(engine::ui::ScrollView* view, int level);

    // value div the worth of position (0 for value <= 0 or another position).
    static int getIconCount(int value, int position);
    // The icon of position 1 to 3; "" for any other.
    static std::string getIconPath(int position);
    // Adds value div worth icons of position to the list; count grows by
    // the number added, which is also given back.
    static int getAndAddIcon(engine::ui::ListView* list, int value, int position, int& count);

private:
    static engine::ui::ImageView* makeIcon(int position);
};

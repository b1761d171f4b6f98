#pragma once

#include "engine/ui/ScrollView.h"

#include <vector>

namespace engine {
namespace ui {

enum class ListGravity { Left, Right, CenterHorizontal, Top, Bottom, CenterVertical };

// A scroll view whose children are items laid out one after the other
// along its direction with a margin between them: a vertical list from the
// top down, a horizontal one from the left. Gravity places items across the
// direction. The inner container grows to the items (never below the view).
//
// Removed items are not cleaned up: an item moved by removing and
// inserting it keeps its actions and timers; one that is not added again
// dies at the end of the frame with them.
class ListView : public ScrollView {
public:
    static ListView* create();
    ListView();
    ~ListView() override;

    void pushBackCustomItem(Widget* item);
    // Index clamped to 0..count.
    void insertCustomItem(Widget* item, long index);
    void removeItem(long index);
    void removeLastItem();
    void removeAllItems();

    const std::vector<Widget*>& items() const;
    size_t itemCount() const { return items().size(); }
    // Null out of range.
    Widget* item(long index) const;
    // -1 when absent.
    long indexOf(const Widget* item) const;

    void setItemsMargin(float margin);
    float itemsMargin() const { return _margin; }
    void setGravity(ListGravity gravity);
    ListGravity gravity() const { return _gravity; }

    // Lays the items out again (after an item's size changed).
    void refreshView();

protected:
    void onSizeChanged() override;
    // Removes the item when it is one; otherwise as any scroll view child.
    void removeChildInternal(Node* child, bool cleanup) override;
    // Items and any other inner child, with the cleanup asked for.
    void removeAllChildrenInternal(bool cleanup) override;

private:
    void dropDetached() const;
    mutable std::vector<Widget*> _items;  // retained
    float _margin = 0.f;
    ListGravity _gravity = ListGravity::CenterHorizontal;
    bool _layingOut = false;
};

}  // namespace ui
}  // namespace engine

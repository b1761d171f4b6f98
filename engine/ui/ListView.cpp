/*
 * Keeps an ordered list of retained items beside the scroll view's inner container and lays them
 * out in that order. Changes to the items, margin, gravity or view size end in refreshView, which
 * sizes the inner container and then positions each item. Items can also leave through the node
 * tree, so the list first drops entries whose parent is no longer the inner container.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace ui {

namespace {
// The room an item takes in the list: its content size as scaled.
Size scaledSize(const Widget* w) {
    return Size(w->contentSize().width * std::fabs(w->scaleX()),
                w->contentSize().height * std::fabs(w->scaleY()));
}
}  // namespace

ListView* ListView::create() {
    return createWithInit<ListView>();
}

ListView::ListView() = default;

ListView::~ListView() {
    for (Widget* w : _items) w->release();
}

// Const because the getters call it too, hence the mutable list. The list's reference is given up
// with autorelease, so an item pointer in use stays valid until the end of the frame.
void ListView::dropDetached() const {
    // An item the game took out with removeFromParent is no longer ours.
    Node* inner = innerContainer();
    auto gone = std::remove_if(_items.begin(), _items.end(), [inner](Widget* w) {
        if (w->parent() == inner) return false;
        w->autorelease();
        return true;
    });
    _items.erase(gone, _items.end());
}

const std::vector<Widget*>& ListView::items() const {
    dropDetached();
    return _items;
}

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, static_cast<long>(items().size()));
}

// An item that already has a parent is ignored. With three items, index 10 becomes 3 and -1
// becomes 0.
void ListView::insertCustomItem(Widget* item, long index) {
    if (!item || item->parent()) return;
    dropDetached();
    long count = static_cast<long>(_items.size());
    index = std::max(0L, std::min(index, count));
    item->retain();
    _items.insert(_items.begin() + index, item);
    // The item needs its parent before refreshView runs, since dropDetached would discard an entry
    // outside the inner container.
    addChild(item);
    refreshView();
}

void ListView::removeItem(long index) {
    Widget* w = item(index);
    if (w) removeChild(w, false);
}

void ListView::removeLastItem() {
    removeItem(static_cast<long>(items().size()) - 1);
}

// The list is emptied before the items are detached, so a call back into it during removal finds
// no half-removed entries.
void ListView::removeAllItems() {
    dropDetached();
    std::vector<Widget*> old;
    old.swap(_items);
    for (Widget* w : old) {
        innerContainer()->removeChild(w, false);
        w->autorelease();
    }
    refreshView();
}

void ListView::removeAllChildrenInternal(bool cleanup) {
    dropDetached();
    std::vector<Widget*> old;
    old.swap(_items);
    ScrollView::removeAllChildrenInternal(cleanup);
    // The list's references outlast the removal, so the items are still alive while the base class
    // detaches them.
    for (Widget* w : old) w->autorelease();
    refreshView();
}

void ListView::removeChildInternal(Node* child, bool cleanup) {
    auto it = std::find(_items.begin(), _items.end(), child);
    if (it != _items.end()) {
        Widget* w = *it;
        // Erasing first means a nested call cannot find the item again. One already detached skips
        // removeChild but still has its reference returned.
        _items.erase(it);
        if (w->parent() == innerContainer()) innerContainer()->removeChild(w, cleanup);
        w->autorelease();
        refreshView();
        return;
    }
    ScrollView::removeChildInternal(child, cleanup);
}

Widget* ListView::item(long index) const {
    const auto& list = items();
    if (index < 0 || index >= static_cast<long>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)];
}

long ListView::indexOf(const Widget* w) const {
    const auto& list = items();
    auto it = std::find(list.begin(), list.end(), w);
    return it == list.end() ? -1 : static_cast<long>(it - list.begin());
}

void ListView::setItemsMargin(float margin) {
    _margin = margin;
    refreshView();
}

void ListView::setGravity(ListGravity gravity) {
    _gravity = gravity;
    refreshView();
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    refreshView();
}

// Vertical example: a view 100 high, heights 30 and 50, margin 10. The total of 90 is raised to
// 100, the cursor starts there, and the item bottoms land at 70 and 10. The flag stops a layout
// from starting another one.
void ListView::refreshView() {
    if (!innerContainer() || _layingOut) return;
    _layingOut = true;
    dropDetached();
    const Size& view = contentSize();
    bool horizontal = direction() == ScrollDirection::Horizontal;
    float total = 0.f;
    for (size_t i = 0; i < _items.size(); ++i) {
        Size s = scaledSize(_items[i]);
        total += horizontal ? s.width : s.height;
        if (i > 0) total += _margin;
    }
    Size inner = horizontal ? Size(std::max(total, view.width), view.height)
                            : Size(view.width, std::max(total, view.height));
    setInnerContainerSize(inner);
    inner = innerContainerSize();
    float cursor = horizontal ? 0.f : inner.height;
    for (Widget* w : _items) {
        Size s = scaledSize(w);
        float width = s.width;
        float height = s.height;
        // A position places the anchor point, so the anchor's share of the size is added to each
        // lower-left corner below.
        Vec2 anchor = w->isIgnoreAnchorPointForPosition() ? Vec2() : w->anchorPoint();
        float x = 0.f;
        float y = 0.f;
        if (horizontal) {
            x = cursor + anchor.x * width;
            cursor += width + _margin;
            switch (_gravity) {
                case ListGravity::Top:
                    y = inner.height - height + anchor.y * height;
                    break;
                case ListGravity::Bottom:
                    y = anchor.y * height;
                    break;
                // Gravities meant for the other direction end up here as well: Left in a
                // horizontal list centers vertically.
                default:
                    y = (inner.height - height) * 0.5f + anchor.y * height;
                    break;
            }
        } else {
            y = cursor - height + anchor.y * height;
            cursor -= height + _margin;
            switch (_gravity) {
                case ListGravity::Left:
                    x = anchor.x * width;
                    break;
                case ListGravity::Right:
                    x = inner.width - width + anchor.x * width;
                    break;
                default:
                    x = (inner.width - width) * 0.5f + anchor.x * width;
                    break;
            }
        }
        w->setPosition(x, y);
    }
    _layingOut = false;
}

}  // namespace ui
}  // namespace engine

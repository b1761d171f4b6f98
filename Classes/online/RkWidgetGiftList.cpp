/*
 * Builds an item widget per gift and passes the items' taken events on to the list's own
 * listeners. loadGifts needs the layout loaded, since without "lstGift" it returns at once; a
 * second call replaces the earlier items.
 */
#include "Classes/online/RkWidgetGiftList.h"

#include <algorithm>

#include "Classes/Utility/RkString.h"
#include "Classes/data/RkUserGift.h"
#include "Classes/online/RkWidgetGiftItem.h"
#include "engine/ui/ListView.h"

RkWidgetGiftList* RkWidgetGiftList::create() {
    return engine::createWithInit<RkWidgetGiftList>();
}

RkWidgetGiftList::RkWidgetGiftList() {
    setJsonName("LayerWidgetGiftList.csb");
}

void RkWidgetGiftList::loadGifts(std::vector<RkUserGiftBase*> gifts) {
    auto* list = findWidget<engine::ui::ListView>("lstGift");
    if (!list) return;
    // gifts is the method's own copy of the vector, so the caller's order is unchanged.
    std::sort(gifts.begin(), gifts.end(), &RkUserGiftBase::cmpStateAsc);
    list->removeAllItems();
    int index = 0;
    for (RkUserGiftBase* gift : gifts) {
        RkWidgetGiftItem* item = RkWidgetGiftItem::create();
        if (!item) continue;
        // Must come before loadJsonWithUI, because the load hook draws the item from it.
        item->gift.set(gift);
        item->index.set(index++);
        item->loadJsonWithUI();
        item->setName(RkString::FormatString("%s_%s", "widgetGift", gift->title.getCString()));
        item->takenEvent.addEvent(this, &RkWidgetGiftList::onGiftTakenEvent);
        list->pushBackCustomItem(item);
    }
}

void RkWidgetGiftList::onGiftTakenEvent(engine::Ref* event) {
    takenEvent.raiseEvent(event);
}

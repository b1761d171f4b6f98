/*
 * Turns a card count into a list's bounce setting and, for few cards, its exact width.
 */
#include "Classes/online/RkMapCardList.h"

#include "engine/ui/ListView.h"

namespace {
const size_t kStillCards = 3;
}  // namespace

void RkMapCardList::fit(engine::ui::ListView& list, size_t cards, float cardsWidth) {
    if (cards > kStillCards) {
        list.setBounceEnabled(true);
        return;
    }
    list.setBounceEnabled(false);
    // The count is unsigned, so cards - 1 would wrap at zero.
    if (cards == 0) return;
    // Three cards 300 wide with margin 10 give 320.
    const float width = cardsWidth + list.itemsMargin() * static_cast<float>(cards - 1);
    list.setContentSize(engine::Size(width, list.contentSize().height));
}

#pragma once

#include <cstddef>

namespace engine::ui {
class ListView;
}  // namespace engine::ui

// The PVP map card lists of the league view: up to three cards the list
// stands still, as wide as its cards and the margins between them; with
// more it bounces at its layout's width.
namespace RkMapCardList {
void fit(engine::ui::ListView& list, size_t cards, float cardsWidth);
}  // namespace RkMapCardList

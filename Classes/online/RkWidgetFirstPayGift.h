#pragma once

#include "Classes/online/RkWidgetGiftItem.h"

// The first-payment gift: its awards in "lstAward" (24 x 24 icons with
// their amounts). Once the player has paid, "btnGet" shows while it is not
// taken and "imgMark" after; before any payment both are hidden. Taking it
// works as for any gift. Set gift before loading.
class RkWidgetFirstPayGift : public RkWidgetGiftItem {
public:
    static RkWidgetFirstPayGift* create();
    RkWidgetFirstPayGift();

    void showGift() override;
};

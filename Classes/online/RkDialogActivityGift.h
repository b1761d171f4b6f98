#pragma once

#include "Classes/online/RkDialogGiftBase.h"

// The activity gifts: the daily gifts (tab 0, "btnEveryday") and the
// growth gifts (tab 1, "btnGrowth") in "Panel_1".
class RkDialogActivityGift : public RkDialogGiftBase {
public:
    static RkDialogActivityGift* create();
    RkDialogActivityGift();
};

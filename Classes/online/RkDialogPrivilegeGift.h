#pragma once

#include "Classes/online/RkDialogGiftBase.h"

// The privilege gifts in "panContainer": the first-payment gift (tab 0),
// the gift-code entry (1), the VIP gifts (2) and the mission gifts (3).
class RkDialogPrivilegeGift : public RkDialogGiftBase {
public:
    static RkDialogPrivilegeGift* create();
    RkDialogPrivilegeGift();
};

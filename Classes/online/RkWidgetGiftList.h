#pragma once

#include <vector>

#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"

class RkUserGiftBase;

// A list of gifts in "lstGift", takable ones first, one RkWidgetGiftItem
// per gift named "widgetGift_<title>". The taken event is raised (with the
// item's event) when one of them has been taken.
class RkWidgetGiftList : public RkUILayout {
public:
    static RkWidgetGiftList* create();
    RkWidgetGiftList();

    // Fills the list; gifts is sorted in place by state.
    void loadGifts(std::vector<RkUserGiftBase*> gifts);
    void onGiftTakenEvent(engine::Ref* event);

    RkEventHandlerBase takenEvent;
};

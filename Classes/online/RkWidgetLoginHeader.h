#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"

// One of the five avatar heads of the nickname page: the picture
// "image/jt_head/<id>.png" in "imgHeader", which takes the taps, and the
// highlight "bg". A tap raises the select event with the head itself.
class RkWidgetLoginHeader : public RkUILayout {
public:
    static RkWidgetLoginHeader* create();
    RkWidgetLoginHeader();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void onClickEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void bindEvent();

    // Shows (true) or hides (false) the highlight.
    void resetSelect(bool selected);
    bool isSelected() const;

    // Raised with an RkAutoDataEvent<RkWidgetLoginHeader*>.
    RkEventHandlerBase selectEvent;
    // Avatar number 1 to 5; 0 until set. No event source.
    RkDataPropertyDefaultTemplate<int> headId{0};
};

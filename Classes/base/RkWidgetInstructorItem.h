#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"

class RkInstructorTemplate;

// An instructor slot (the skill slot's layout, UI name "InstructorItem"):
// the instructor's icon fitted to 72 x 72 at the centre of "btnSkill". A
// tap raises the click source with RkAutoDataEvent<RkWidgetInstructorItem*>.
class RkWidgetInstructorItem : public RkUILayout {
public:
    static constexpr int kIconTag = 1000;

    static RkWidgetInstructorItem* create();
    RkWidgetInstructorItem();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void setInstructorTemplate(RkInstructorTemplate* instructor);
    void showInstructorInfo();

    RkEventHandlerBase& getClickEventSource() { return _clickEvents; }
    RkInstructorTemplate* getInstructorTemplate() const { return instructor.get(); }

    RkDataPropertyDefaultTemplate<RkInstructorTemplate*> instructor{nullptr};

private:
    void onClickEvent(engine::Ref* sender, engine::ui::TouchEventType type);

    RkEventHandlerBase _clickEvents;
};

#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"

class RkSkillTemplate;

// One cell of the study panel ("LayerWidgetStudySkillItem2.csb"): the
// skill's icon, name and study price (people, ammunition, oil, medals). A
// tap on the cell or on "btnStudy" raises the click source with
// RkAutoDataEvent<RkWidgetSkillStudyItem2*>.
class RkWidgetSkillStudyItem2 : public RkUILayout {
public:
    static RkWidgetSkillStudyItem2* create();
    RkWidgetSkillStudyItem2();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void bindEvent();
    void showSkillInfo();
    void setSelect(bool selected);

    RkEventHandlerBase& getClickEventSource() { return _clickEvents; }
    RkSkillTemplate* getSkillTemplate() const { return skill.get(); }

    RkDataPropertyDefaultTemplate<RkSkillTemplate*> skill{nullptr};

private:
    void onClickEvent(engine::Ref* sender, engine::ui::TouchEventType type);

    RkEventHandlerBase _clickEvents;
};

#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/Ref.h"

class RkSkillTemplate;
class RkWidgetPromptTip;

// A skill slot ("LayerWidgetSkillItem.csb", UI name "SkillItem"): empty
// with the add image, locked, or the skill's icon under "btnSkill" (tag
// 1000). A tap raises the click source with RkAutoDataEvent<RkWidgetSkillItem*>;
// in tip mode a held touch shows the skill's description instead.
class RkWidgetSkillItem : public RkUILayout {
public:
    static constexpr int kIconTag = 1000;

    static RkWidgetSkillItem* create();
    RkWidgetSkillItem();
    ~RkWidgetSkillItem() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;

    // Sets the skill (null empties the slot) and redraws.
    void setSkillTemplate(RkSkillTemplate* skill);
    void showAddImage(bool show);
    void showSkillInfo();
    void onCallEvent();

    RkEventHandlerBase& getClickEventSource() { return _clickEvents; }
    RkSkillTemplate* getSkillTemplate() const { return skill.get(); }

    bool showName = false;
    bool showTips = false;
    RkDataPropertyDefaultTemplate<RkSkillTemplate*> skill{nullptr};

private:
    void onClickEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    void dropTip();

    RkEventHandlerBase _clickEvents;
    // Kept alive while shown: it stands on the scene, not under the slot.
    engine::RefPtr<RkWidgetPromptTip> _tip;
};

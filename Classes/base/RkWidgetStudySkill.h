#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkUILayout.h"

class RkSkillTemplate;
class RkUserSoldierBase;
class RkWidgetSkillStudyItem2;

// The study panel ("LayerStudySkill.csb", UI name "SkillStudy"): the skills
// a hero or squad may learn, 3 to a row. A tapped cell asks for
// confirmation with the skill's description; the study is sent as 110001
// and applied when the server agrees. The opener sets the unit, loads the
// panel, calls loadSkill() and listens to the study-done source
// (RkAutoDataEvent<RkSkillTemplate*>).
class RkWidgetStudySkill : public RkUILayout {
public:
    static constexpr int kStudyType = 110001;
    static constexpr int kColumns = 3;
    static constexpr int kMinCells = 12;
    static constexpr float kCellWidth = 328.f;
    static constexpr float kCellHeight = 113.f;
    static constexpr float kRowGap = 8.f;

    static RkWidgetStudySkill* create();
    RkWidgetStudySkill();
    ~RkWidgetStudySkill() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;

    // Studyable ("can_study" at least 0), open and not yet learned by the
    // unit, in table order.
    void getUnlockSkills(std::vector<RkSkillTemplate*>& out) const;
    void loadSkill();

    virtual void onClickSkillEvent(engine::Ref* event);
    virtual void onStudySkillEvent(engine::Ref* event);
    virtual void netStudySkill();
    virtual void netStudySkill(const std::string& kind, const std::string& unitName,
                               const std::string& skillName);
    virtual void onNetCallEvent(engine::Ref* event);
    virtual void onNetCallStuySkillEvent(const rapidjson::Value& value);

    RkEventHandlerBase& getStudyDoneEventSource() { return _studyDoneEvents; }

    RkDataPropertyDefaultTemplate<RkUserSoldierBase*> unit{nullptr};
    RkDataPropertyDefaultTemplate<RkWidgetSkillStudyItem2*> selectedItem{nullptr};

private:
    RkEventHandlerBase _studyDoneEvents;
    RkScreenReply _reply;
};

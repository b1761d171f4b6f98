#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkDialogBase.h"
#include "Classes/framework/RkScreenReply.h"

class RkInstructorTemplate;
class RkMainUILevelEffect;
class RkSkillTemplate;
class RkSkillUpgradeLadder;
class RkUserSkill;
class RkUserSoldierBase;
class RkWidgetInstructorItem;
class RkWidgetSkillItem;

// A learned skill's dialog ("LayerDialogSkillUpgrade.csb", UI name
// "SkillUpgrade"): its level, the skill and its instructor, the price of
// the next level (halved with an instructor the player has), upgrade
// (110003) and, for skills that can be forgotten, reset for medals
// (110002). The opener sets unit and skill, loads the dialog, listens to
// the reset-done source and shows it.
class RkDialogUpgradeSkill : public RkDialogBase {
public:
    static constexpr int kResetType = 110002;
    static constexpr int kUpgradeType = 110003;

    static RkDialogUpgradeSkill* create();
    RkDialogUpgradeSkill();
    ~RkDialogUpgradeSkill() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;

    void initInfo();
    void showInfo();
    void showSkillConsumeInfo(RkUserSkill* learned, RkSkillTemplate* shown);
    void upgrade();
    void reset();

    virtual void netSkillUpgrade();
    virtual void netSkillReset();
    virtual void onNetCallEvent(engine::Ref* event);
    virtual void onNetCallSkillUpgrade(const rapidjson::Value& value);
    virtual void onNetCallSkillReset(const rapidjson::Value& value);
    virtual void bindEvent();

    RkEventHandlerBase& getResetDoneEventSource() { return _resetDoneEvents; }
    RkMainUILevelEffect* getLevelEffect() const { return _levelEffect; }
    float getMultiplier() const;

    RkDataPropertyDefaultTemplate<RkUserSoldierBase*> unit{nullptr};
    RkDataPropertyDefaultTemplate<RkSkillTemplate*> skill{nullptr};
    RkDataPropertyDefaultTemplate<RkUserSkill*> learnedSkill{nullptr};
    RkDataPropertyDefaultTemplate<RkInstructorTemplate*> instructor{nullptr};

private:
    void sendSkillMessage(int type);

    RkEventHandlerBase _resetDoneEvents;
    RkWidgetSkillItem* _skillSlot = nullptr;
    RkWidgetInstructorItem* _instructorSlot = nullptr;
    RkSkillUpgradeLadder* _currentRow = nullptr;
    RkMainUILevelEffect* _levelEffect = nullptr;
    RkScreenReply _reply;
};

#pragma once

#include "Classes/framework/RkViewBase.h"

class RkEvent;
class RkSkillTemplate;
class RkUserData;

// The staff department (view type 8, building kind 6,
// "LayerViewStaffDept.csb", UI name "StaffDept"): the grid of studyable
// skills on the left and, for the chosen skill whose lock is open, its
// name, description, manual picture, slot, instructor and level-1 price on
// the right (halved with an instructor the player has).
class RkViewStaffDept : public RkViewBase {
public:
    static constexpr int kBuildingKind = 6;
    static constexpr int kListTag = 1000;

    static RkViewStaffDept* create();
    // The home screen's staff-department buttons open this view.
    static void registerWithHome();

    RkViewStaffDept();
    ~RkViewStaffDept() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void onBuildingSkillLevelChangeEvent(engine::Ref* event);
    virtual void onBuildingSkillStateChangeEvent(engine::Ref* event);
    virtual void initNodes();
    virtual void bindEvent();

    void loadSkill();
    void bindDataEvent();
    void removeDataEvent();
    void checkNewInfoForBuildingSkill();
    void onClickSkillItemEvent(engine::Ref* event);
    void showSkillInfo(RkSkillTemplate* skill);
    void onClickDesc(engine::Ref* event);

private:
    void onClickSkillStateEvent(engine::Ref* sender, engine::ui::TouchEventType type);

    RkUserData* _user = nullptr;
    RkEvent* _levelSubscription = nullptr;
    RkEvent* _stateSubscription = nullptr;
    engine::Node* _rightContainer = nullptr;
};

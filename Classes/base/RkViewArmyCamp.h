#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/base/RkWidgetLevelBox.h"
#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkViewBase.h"

class RkEvent;
class RkUserData;
class RkUserSoldier;
class RkWidgetSkillItem;
class RkWidgetSoldierDeptItem;
class RkWidgetStudySkill;

// The army camp (view type 6, building kind 3, "LayerViewArmyCamp.csb", UI
// name "ArmyCamp"): the squads as a grid of cards (3 to a row, at least 9
// cells) and, for the selected squad, its type, name, level, weapon, the
// costs of a battle, its three skill slots and the refill of its missing
// men (130004). From here a squad changes its weapon, upgrades or forgets
// a skill and studies one in an empty slot (a panel that slides in; while
// it is open the back button closes only the panel).
//
// The older study dialog is not built: nothing would open it, so the
// view's dialog-open flag stays false and its checks never refuse.
class RkViewArmyCamp : public RkViewBase {
public:
    static constexpr int kBuildingKind = 3;
    static constexpr int kStaffKind = 6;
    static constexpr int kWeaponsKind = 4;
    static constexpr int kMendType = 130004;
    static constexpr int kColumns = 3;
    static constexpr int kMinCells = 9;
    static constexpr float kCellWidth = 172.f;
    static constexpr float kCellHeight = 180.f;
    static constexpr float kRowGap = 5.f;

    static RkViewArmyCamp* create();
    // The home screen's army camp buttons open this view.
    static void registerWithHome();

    RkViewArmyCamp();
    ~RkViewArmyCamp() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    bool onCloseView() override;
    void cleanup() override;

    virtual void onBuildingSoldierLevelChangeEvent(engine::Ref* event);
    virtual void onBuildingSoldierStateChangeEvent(engine::Ref* event);
    virtual void netMendPeople();
    virtual void netMendPeople(const std::string& name);
    virtual void onNetCallEvent(engine::Ref* event);
    virtual void onNetCallMendPeopleEvent(const rapidjson::Value& value);
    virtual void bindEvent();

    void loadSoldier();
    void onClickSoldilerItemEvent(engine::Ref* event);
    void showSoldierInfo(RkUserSoldier* squad);
    void updateMendConsome();
    void initSkillItem();
    void onClickSkillItemEvent(engine::Ref* event);
    void onResetSkillEvent(engine::Ref* event);
    void showStudySkillForm();
    void onStudySkillEvent(engine::Ref* event);
    void onEquipWeaponEvent(engine::Ref* event);
    void checkNewInfo();

    // The share of men missing, in single precision as the costs are
    // scaled: 1 - curr_peoples / peoples_max.
    static float mendFraction(const RkUserSoldier& squad);

    RkWidgetSoldierDeptItem* getSelectedItem() const { return _selectedItem; }
    bool isStudyPanelOpen() const { return _studyOpen; }

    RkDataPropertyDefaultTemplate<RkUserSoldier*> selectedSoldier{nullptr};

private:
    void openStudySkillView();
    void closeStudySkillView();
    void releaseSlideLock();
    void removeDataEvent();
    void mendSoldier();
    void showMendShortfall(const std::vector<int>& missing);

    RkUserData* _user = nullptr;
    RkEvent* _levelSubscription = nullptr;
    RkEvent* _stateSubscription = nullptr;
    RkWidgetSoldierDeptItem* _selectedItem = nullptr;
    bool _studyOpen = false;
    // The touch lock a slide of the study panel holds until its clip ends.
    bool _slideLockHeld = false;
    RkScreenReply _reply;
    RkWidgetLevelBox _levelBox;
    RkWidgetLevelBox _rangeBox;
    RkWidgetLevelBox _attBox;
    RkWidgetLevelBox _weightBox;
    RkWidgetSkillItem* _clickedSkill = nullptr;
    // The refill under way: the squad it names and the share of men it pays
    // for, as computed when it was sent (the server charges the same).
    std::string _mendName;
    float _mendFraction = 0.f;
};

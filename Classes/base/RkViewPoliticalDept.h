#pragma once

#include <rapidjson/document.h>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/base/RkWidgetLevelBox.h"
#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkViewBase.h"

class RkConsumeLadder;
class RkEvent;
class RkUserData;
class RkUserSuper;
class RkWidgetSoldierSimpleInfoItem;
template <class T>
class RkVectorDataTemplate;

// The political department (view type 7, building type 2,
// "LayerViewPoliticalUI.csb", UI name "PoliticalUI"): the grid of heroes at
// full HP, the chosen hero's details, taking heroes (130001, excellent or
// advanced, each with its free takes and its cost ladder), levelling the
// chosen hero (300061, then the level-up dialog) and changing its weapon.
//
// The hero's skill slots are in tip mode: a tap shows the skill's text and
// never reaches the view, so the view has no study panel of its own and
// closes as every view does.
class RkViewPoliticalDept : public RkViewBase {
public:
    static constexpr int kBuildingType = 2;
    static constexpr int kTakeType = 130001;
    static constexpr int kLevelUpType = 300061;
    static constexpr int kColumns = 3;
    static constexpr int kMinCells = 12;
    static constexpr float kCellWidth = 171.5f;
    static constexpr float kCellHeight = 115.f;
    static constexpr float kRowGap = 5.f;
    static constexpr int kSkillTag = 101;
    // The weapon change keeps input off this long.
    static constexpr float kChangeWeaponLock = 0.6f;

    static RkViewPoliticalDept* create();
    // The home screen's political-department buttons open this view.
    static void registerWithHome();

    RkViewPoliticalDept();
    ~RkViewPoliticalDept() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    // The reply subscription goes with the screen's removal.
    void cleanup() override;
    virtual void onBuildingSuperLevelChangeEvent(engine::Ref* event);
    virtual void onBuildingSuperStateChangeEvent(engine::Ref* event);
    virtual void netSelectSuper(int kind);
    virtual void netSuperLevelUp();
    virtual void onNetCallEvent(engine::Ref* event);
    virtual void onNetCallSelectExcellentSuperEvent(const rapidjson::Value& value);
    virtual void onNetCallSelectAdvancedSuperEvent(const rapidjson::Value& value);
    virtual void onNetCallSuperLevelUpEvent(const rapidjson::Value& value);
    virtual void bindEvent();

    // The takes: checks, then 130001 or the reason it cannot go.
    void selectExcellentSoldier();
    void selectAdvancedSoldier();
    void loadSuperSoldier();
    void showSuperSoldierInfo(RkUserSuper* hero);
    void initSkillItem();
    void onClickSuperItemEvent(engine::Ref* event);
    void checkNewInfoForBuildingSuper();
    void checkNewInfoForTakeSuper();

    RkUserSuper* getSelectedSuper() const { return selectedSuper.get(); }
    RkWidgetSoldierSimpleInfoItem* getSelectedCard() const { return _selectedCard; }

    // The ladder row that prices take n: the row whose level text begins
    // with the decimal text of n; null when there is none.
    static RkConsumeLadder* ladderRow(const RkVectorDataTemplate<RkConsumeLadder>& ladder, int n);
    // Which ladder row take number taken + 1 costs: taken + 1, held to the
    // ladder's rows when maxLevel is 0; 0 when maxLevel is non-zero and
    // taken + 1 reaches it (no take left).
    static int takeRowNumber(int taken, int maxLevel, int rows);

    RkDataPropertyDefaultTemplate<RkUserSuper*> selectedSuper{nullptr};

private:
    struct Ladder {
        const RkVectorDataTemplate<RkConsumeLadder>* rows = nullptr;
        int maxLevel = 0;
        int maxFree = 0;
    };
    static Ladder ladderOf(bool advanced);
    void selectSoldier(bool advanced);
    void applyTake(const rapidjson::Value& value, bool advanced);
    void selectCard(RkWidgetSoldierSimpleInfoItem* card);
    void onClickChangeWeaponEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    void onEquipWeaponEvent(engine::Ref* event);
    void bindDataEvent();
    void removeDataEvent();

    RkUserData* _user = nullptr;
    RkEvent* _levelSubscription = nullptr;
    RkEvent* _stateSubscription = nullptr;
    RkWidgetSoldierSimpleInfoItem* _selectedCard = nullptr;
    RkScreenReply _reply;
    RkWidgetLevelBox _levelBox;
    RkWidgetLevelBox _rangeBox;
    RkWidgetLevelBox _attBox;
    RkWidgetLevelBox _weightBox;
};

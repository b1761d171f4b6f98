#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/base/RkWidgetLevelBox.h"
#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkViewBase.h"

class RkDialogByConfirm;
class RkEvent;
class RkUserData;
class RkUserSuper;
class RkWidgetSoldierSimpleInfoItem;

// The hospital (view type 16, building kind 7, "LayerViewHospital.csb", UI
// name "Hospital"): the heroes below full HP as a grid of hero cards (3 to
// a row, at least 12 cells) and, for the selected one, its HP bar, level,
// weapon, skills and battle costs. A hero heals at once for money (130002)
// after a confirmation that states the price: one tenth of the missing HP,
// rounded up. Every second the heroes that healed leave the grid; the
// selected hero stays selected while it is listed, else the hero now at its
// place is.
class RkViewHospital : public RkViewBase {
public:
    static constexpr int kBuildingKind = 7;
    static constexpr int kCureType = 130002;
    static constexpr int kColumns = 3;
    static constexpr int kMinCells = 12;
    static constexpr float kCellWidth = 181.f;
    static constexpr float kCellHeight = 130.f;
    static constexpr float kRowGap = 5.f;

    static RkViewHospital* create();
    // The home screen's hospital button opens this view.
    static void registerWithHome();

    RkViewHospital();
    ~RkViewHospital() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;

    virtual void onClickCureSpeedUpEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickSuperItemEvent(engine::Ref* event);
    virtual void onClickCureOKEvent(engine::Ref* event);
    virtual void onCurrSuperHpChangeEvent(engine::Ref* event);
    virtual void netCureUpspeed(const std::string& name);
    virtual void onNetCallEvent(engine::Ref* event);
    virtual void onNetCallCureUpspeedEvent(const rapidjson::Value& value);
    virtual void bindEvent();

    void loadSupers();
    void showSuperSoldierInfo(RkUserSuper* hero);
    void showCureConfirmDialog(bool changed);
    void cureSuper();
    // The price of healing the hero at once: missing HP / 10, rounded up.
    static int getCureConsumeMoney(const RkUserSuper* hero);
    // The healing check of every second.
    void updateCureSupersTimer(float seconds);

    const std::vector<RkWidgetSoldierSimpleInfoItem*>& getCards() const { return _cards; }
    RkDialogByConfirm* getConfirmation() const { return _confirmation; }
    bool isConfirmationOpen() const;

    RkDataPropertyDefaultTemplate<RkUserSuper*> currSuper{nullptr};
    RkDataPropertyDefaultTemplate<int> currIndex{0};

private:
    void showHp(RkUserSuper* hero);
    void dropHpSubscription();
    void showChangedConfirmation(float seconds);
    void onConfirmationClosedEvent(engine::Ref* event);

    RkWidgetLevelBox _levelBox;
    RkWidgetLevelBox _rangeBox;
    RkWidgetLevelBox _attBox;
    RkUserData* _user = nullptr;
    RkUserSuper* _hpFollowed = nullptr;
    RkEvent* _hpSubscription = nullptr;
    RkScreenReply _reply;
    std::vector<RkWidgetSoldierSimpleInfoItem*> _cards;
    int _offeredPrice = 0;
    // The last confirmation while it stands; it holds this view (its
    // opener) until it goes, so it is never held back here.
    RkDialogByConfirm* _confirmation = nullptr;
    // The hero a heal under way was sent for.
    std::string _cureName;
};

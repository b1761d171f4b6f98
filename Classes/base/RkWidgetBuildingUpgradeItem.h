#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/framework/RkUILayout.h"

class RkCountdownTimer;
class RkEvent;
class RkMainUILevelEffect;
class RkUserBuild;
class RkUserData;

// One building of the headquarters' building list
// ("LayerWidgetBuildingUpgradeItem.csb"): its lock, picture, name, level,
// next costs and, while it upgrades, the countdown. Redrawn on every change
// of the building's level or upgrade end.
class RkWidgetBuildingUpgradeItem : public RkUILayout {
public:
    static RkWidgetBuildingUpgradeItem* create();
    RkWidgetBuildingUpgradeItem();
    ~RkWidgetBuildingUpgradeItem() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void showBuildingInfo();
    virtual void onUpgradeTimeEndEvent(engine::Ref* event);
    virtual void onBuildLevelChangeEvent(engine::Ref* event);
    virtual void onBuildUpgradeOverTimeChangeEvent(engine::Ref* event);

    RkCountdownTimer* getCountdown() const { return _countdown.get(); }
    RkMainUILevelEffect* getLevelEffect() const { return _levelEffect; }

    RkDataPropertyDefaultTemplate<RkUserBuild*> build{nullptr};

private:
    void releaseCountdown();
    void removeDataEvent();

    engine::RefPtr<RkCountdownTimer> _countdown;
    RkUserData* _user = nullptr;
    RkEvent* _levelHandle = nullptr;
    RkEvent* _endHandle = nullptr;
    RkMainUILevelEffect* _levelEffect = nullptr;
};

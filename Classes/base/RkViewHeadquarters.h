#pragma once

#include "Classes/base/RkBuildingUpgradeControls.h"
#include "Classes/framework/RkViewBase.h"

class RkMainUILevelEffect;
class RkMainUIRoleManager;
class RkUserBuild;
class RkWidgetBuildingUpgradeList;

// The headquarters ("LayerViewHeadquarters.csb", UI name "Headquarters"):
// page 12 carries the headquarters' own upgrade controls, its level, the
// soldiers walking round it and the player's units (heroes, then squads);
// page 15 lists every building above level 0 with its next costs and
// running upgrade. It has no page 11. Without a headquarters record it
// shows nothing and its buttons do nothing.
class RkViewHeadquarters : public RkViewBase {
public:
    static constexpr int kBuildingKind = 1;
    static constexpr RkViewBaseType kUnitPage = static_cast<RkViewBaseType>(12);
    static constexpr RkViewBaseType kBuildingPage = static_cast<RkViewBaseType>(15);

    static RkViewHeadquarters* create();
    // The home screen's headquarters button opens this view.
    static void registerWithHome();

    RkViewHeadquarters();
    ~RkViewHeadquarters() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;
    // Page 15, the building list.
    void onClickLookBuilding(engine::Ref* sender, engine::ui::TouchEventType type) override;
    // Page 12, the units.
    void onClickLookWeapon(engine::Ref* sender, engine::ui::TouchEventType type);

    void showBuildInfo();
    void loadUserSoldier();

    RkBuildingUpgradeControls& getControls() { return _controls; }
    RkWidgetBuildingUpgradeList* getBuildingList() const { return _buildingList; }
    RkMainUIRoleManager* getWalkers() const { return _walkers; }
    RkMainUILevelEffect* getLevelEffect() const { return _levelEffect; }

private:
    void bindEvent();
    void createWalkers();

    RkWidgetBuildingUpgradeList* _buildingList = nullptr;
    RkUserBuild* _build = nullptr;
    RkMainUIRoleManager* _walkers = nullptr;
    RkMainUILevelEffect* _levelEffect = nullptr;
    RkBuildingUpgradeControls _controls{*this, "BitmapFontLabel_3", "BitmapFontLabel_3_0"};
};

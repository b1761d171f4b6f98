#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/base/RkBuildingUpgradeControls.h"
#include "Classes/framework/RkBuildingUpgradePage.h"

class RkMainUILevelEffect;
class RkMainUIRoleManager;
class RkUserBuild;
namespace engine {
class Timeline;
}

// Page 11 of every building view ("LayerViewBuildingUpgrade.csb", UI name
// "BuildingUpgrade", clips "view_11_0" open and "view_11_1" close): the
// building's picture, name, level and description, the next level's costs
// and time, the countdown of a running upgrade, upgrade and speed-up, and
// soldiers walking round the building (from the first open on) who cheer
// when it rises. Without a building record it shows nothing.
class RkViewBuildingUpgradeInfo : public RkBuildingUpgradePage {
public:
    static RkViewBuildingUpgradeInfo* create();
    // Every building view's page 11 is this page.
    static void registerWithViews();

    RkViewBuildingUpgradeInfo();
    ~RkViewBuildingUpgradeInfo() override;

    void setBuildingKey(const std::string& buildingKey) override;
    void open() override;
    void close() override;
    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;

    void showBuildInfo();
    void onPlayOpenEnd();
    void onPlayCloseEnd();

    // Raises RkAutoDataEvent<RkViewBuildingUpgradeInfo*> when the page has
    // opened.
    RkEventHandlerBase& getOpenEventSource() { return _openEvents; }
    RkBuildingUpgradeControls& getControls() { return _controls; }
    RkMainUIRoleManager* getWalkers() const { return _walkers; }
    RkMainUILevelEffect* getLevelEffect() const { return _levelEffect; }

    RkDataPropertyDefaultTemplate<RkUserBuild*> build{nullptr};

private:
    void createWalkers();

    RkEventHandlerBase _openEvents;
    engine::Timeline* _timeline = nullptr;
    RkMainUIRoleManager* _walkers = nullptr;
    RkMainUILevelEffect* _levelEffect = nullptr;
    RkBuildingUpgradeControls _controls{*this, "", ""};
};

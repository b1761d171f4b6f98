#pragma once

#include <functional>
#include <string>

#include "Classes/framework/RkScreenReply.h"
#include "engine/Ref.h"

class RkCountdownTimer;
class RkMainUILevelEffect;
class RkMainUIRoleManager;
class RkUILayout;
class RkUserBuild;

// The upgrade controls that the building-upgrade page and the headquarters
// share: the next level's costs and time, the countdown of a running
// upgrade, the upgrade button (through the confirm dialog, 100001) and the
// speed-up button (100002), with the replies applied to the building.
//
// A screen applies only the replies to its own requests, and only to the
// building it asked for, so no other live screen takes them for its own.
// Owned by its screen as a member; never handed to the release pool.
class RkBuildingUpgradeControls : public engine::Ref {
public:
    static constexpr int kUpgradeType = 100001;
    static constexpr int kUpspeedType = 100002;

    // The widgets are found under owner. upgradeLabel and upspeedLabel name
    // the widgets shown and hidden with the two buttons; either may be empty.
    RkBuildingUpgradeControls(RkUILayout& owner, std::string upgradeLabel,
                              std::string upspeedLabel);
    ~RkBuildingUpgradeControls() override;
    RkBuildingUpgradeControls(const RkBuildingUpgradeControls&) = delete;
    RkBuildingUpgradeControls& operator=(const RkBuildingUpgradeControls&) = delete;

    void setBuild(RkUserBuild* build) { _build = build; }
    RkUserBuild* getBuild() const { return _build; }
    // What the owner redraws after the building changed.
    void setRefresh(std::function<void()> refresh) { _refresh = std::move(refresh); }
    // Who cheers when the building rises; either may be null.
    void setWalkers(RkMainUIRoleManager* walkers) { _walkers = walkers; }
    void setLevelEffect(RkMainUILevelEffect* effect) { _levelEffect = effect; }

    // "btnUpgrade" and "btnUpSpeed", with the pressed zoom.
    void bindButtons();
    // The costs, the time or countdown and which button shows.
    void show();

    void onClickUpgrade();
    void onClickDialogUpgradeOKEvent(engine::Ref* event);
    void upgradeBuild();
    void upspeedBuild();
    void onNetCallEvent(engine::Ref* event);
    void onBuildUpgradeEndEvent(engine::Ref* event);
    void dropReply() { _reply.drop(); }

    RkCountdownTimer* getCountdown() const { return _countdown.get(); }

private:
    void send(int type);
    void refresh();
    // The walkers cheer and the level effect steps, once per level the
    // building rose above what the effect shows.
    void celebrate();
    void releaseCountdown();

    RkUILayout& _owner;
    std::string _upgradeLabel;
    std::string _upspeedLabel;
    RkUserBuild* _build = nullptr;
    std::function<void()> _refresh;
    RkMainUIRoleManager* _walkers = nullptr;
    RkMainUILevelEffect* _levelEffect = nullptr;
    engine::RefPtr<RkCountdownTimer> _countdown;
    RkScreenReply _reply;
    // The request under way: its type (0 none) and the building it names.
    int _sentType = 0;
    std::string _sentName;
};

#pragma once

#include <string>
#include <vector>

#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"

class RkBattlePlayer;
class RkBattleSoldier;
class RkEvent;
class RkUserSoldierBase;
class RkUserTank;

// One entry of the side panel's line-up: a hero, a squad or a tank, with its
// name, weapon picture, level stars and HP, and once on the map the marks
// for a squad under fire and one fighting more than one enemy squad.
class RkWidgetSoldierPlayedItem : public RkUILayout {
public:
    static constexpr float kPressedScale = 1.08f;
    static constexpr uint8_t kDisabledOpacity = 50;

    static RkWidgetSoldierPlayedItem* create();
    RkWidgetSoldierPlayedItem();
    ~RkWidgetSoldierPlayedItem() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;

    void setSoldier(RkUserSoldierBase* unit) { _unit = unit; }
    RkUserSoldierBase* getSoldier() const { return _unit; }
    void setTank(RkUserTank* tank) { _tank = tank; }
    RkUserTank* getTank() const { return _tank; }
    void setTempId(int tempId) { _tempId = tempId; }
    int getTempId() const { return _tempId; }

    // The squad on the map; null before the deploy and once it is gone.
    // Setting it moves the entry's subscriptions to the new squad.
    void setBattleSoldier(RkBattleSoldier* squad);
    RkBattleSoldier* getBattleSoldier() const { return _squad; }
    bool isDeployed() const { return _deployed; }
    void setDeployed(bool deployed) { _deployed = deployed; }

    void onClickEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    // Raised with an RkAutoDataEvent<RkWidgetSoldierPlayedItem*> on a tap.
    RkEventHandlerBase& getClickEvent() { return _clickEvent; }

    void setSelected(bool selected);
    void setCanEnabled(bool enabled);
    bool isCanEnabled() const { return _enabled; }
    void setHPProgress(int percent);
    void setShowFightingMark(bool show);
    void setShowFire(bool show);
    void setLevelStar(int level);
    void showSoldier();
    void showTank();
    // Redraws the marks from the squad's state and its members' foes.
    void onSoldierTargetChangeEvent(engine::Ref* event);

private:
    struct MemberWatch {
        RkBattlePlayer* member = nullptr;
        RkEvent* aiState = nullptr;
        RkEvent* destroyed = nullptr;
    };
    void bindDataEvent(RkBattleSoldier* squad);
    void removeDataEvent();
    void onMemberDestroyed(engine::Ref* event);
    void showWeapon(const std::string& picture);

    RkUserSoldierBase* _unit = nullptr;
    RkUserTank* _tank = nullptr;
    RkBattleSoldier* _squad = nullptr;
    int _tempId = -1;
    bool _enabled = true;
    bool _deployed = false;
    RkEventHandlerBase _clickEvent;
    std::vector<MemberWatch> _watches;
};

#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkViewBase.h"

class RkArmamentBase;
class RkEvent;
class RkUserData;

// The factory (view type 10, building kind 5, "LayerViewFactory.csb", UI
// name "Factory"): a button for every gun and tank model the player has
// obtained, the production line with one item per model owned, and the
// confirmation. Guns are made at once; a tank is asked of the server
// (120004) and made when it agrees. No control of the home screen opens it.
class RkViewFactory : public RkViewBase {
public:
    static constexpr int kBuildingKind = 5;
    static constexpr int kProductionType = 120004;
    static constexpr int kItemTag = 100;

    static RkViewFactory* create();
    RkViewFactory();
    ~RkViewFactory() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;

    virtual void onBuildingFactoryLevelChangeEvent(engine::Ref* event);
    virtual void onBuildingFactoryStateChangeEvent(engine::Ref* event);
    virtual void netProduction(const std::string& name);
    virtual void onNetCallEvent(engine::Ref* event);
    virtual void onNetCallProductionEvent(const rapidjson::Value& value);

    void checkNewInfoForBuildingFactory();
    void checkNewInfoForProductionWeapon();
    void loadFactorys();
    void reloadProductionLine();
    void onClickTank(engine::Ref* event);
    void onProduction(engine::Ref* event);
    // Scrolls the production line to the model's item after 0.05 s.
    void moveToItem(RkArmamentBase* row);
    void moveUpdate(float seconds);

private:
    void bindDataEvent();
    void removeDataEvent();

    RkUserData* _user = nullptr;
    RkEvent* _levelSubscription = nullptr;
    RkEvent* _stateSubscription = nullptr;
    RkScreenReply _reply;
    RkArmamentBase* _moveTo = nullptr;
};

#pragma once

#include <rapidjson/document.h>

#include <string>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/base/RkWidgetLevelBox.h"
#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkViewBase.h"

class RkEvent;
class RkUserData;
class RkUserWeapon;
class RkWidgetUserWeapon;
namespace engine {
namespace ui {
class Text;
}
}  // namespace engine

// The weapons department (view type 9, building type 4,
// "LayerViewWeapon.csb", UI name "Weapon"): the unlocked weapon stock four
// to a row in "lsViewWeapons", the chosen weapon's details, buying any
// count of it (120002), selling one (120003, 60 % of the price back) and
// its biography page.
//
// A good reply is applied by what it names: a buy adds the reply's count of
// the reply's weapon and charges that count, a sale takes the reply's count
// of the reply's weapon and refunds 0.6 x that count, whatever the player
// chose while the request was under way.
class RkViewWeapons : public RkViewBase {
public:
    static constexpr int kBuildingType = 4;
    static constexpr int kBuyType = 120002;
    static constexpr int kSellType = 120003;
    static constexpr int kColumns = 4;
    // Up to this many entries the grid keeps three rows.
    static constexpr int kThreeRowEntries = 11;
    static constexpr float kCellGap = 13.f;
    static constexpr float kRowGap = 23.f;
    static constexpr float kSellShare = 0.6f;

    static RkViewWeapons* create();
    // The home screen's weapons-department buttons open this view.
    static void registerWithHome();

    RkViewWeapons();
    ~RkViewWeapons() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    // The reply subscription goes with the screen's removal.
    void cleanup() override;
    virtual void onBuildingWeaponLevelChangeEvent(engine::Ref* event);
    virtual void onBuildingWeaponStateChangeEvent(engine::Ref* event);
    virtual void netShopWeapon(const std::string& name, int count);
    virtual void netSellWeapon(const std::string& name, int count);
    virtual void onNetCallEvent(engine::Ref* event);
    virtual void onNetCallShopWeaponEvent(const rapidjson::Value& value);
    virtual void onNetCallSellWeaponEvent(const rapidjson::Value& value);

    void loadWeapons();
    void onClickWeapon(engine::Ref* event);
    void checkNewInfoForBuildingWeapon();
    // The grid's rows for n unlocked entries: 3 up to 11, else n / 4
    // rounded up.
    static int rowCount(int n);

    RkUserWeapon* getSelectedWeapon() const { return _selectedWeapon; }
    RkWidgetUserWeapon* getSelectedItem() const { return _selectedItem; }

    RkDataPropertyDefaultTemplate<int> shopCount{1};
    RkDataPropertyDefaultTemplate<engine::ui::Text*> shopCountText{nullptr};

private:
    void bindEvent();
    // A buy or a sale of count of the weapon (kind 0: hand weapons).
    void sendTrade(int type, const std::string& name, int count);
    void showShopCount();
    void setShopCount(int count);
    void onClickShopping();
    void onClickSell();
    void onClickDesc();
    void bindDataEvent();
    void removeDataEvent();

    RkWidgetLevelBox _rangeBox;
    RkWidgetLevelBox _attBox;
    RkWidgetLevelBox _hitBox;
    RkWidgetLevelBox _weightBox;
    RkWidgetUserWeapon* _selectedItem = nullptr;
    RkUserWeapon* _selectedWeapon = nullptr;
    RkUserData* _user = nullptr;
    RkEvent* _levelSubscription = nullptr;
    RkEvent* _stateSubscription = nullptr;
    RkScreenReply _reply;
};

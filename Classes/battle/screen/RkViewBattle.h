#pragma once

#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkViewBase.h"

class RkArmamentBase;
class RkBattleItem;
class RkSoldierBase;
class RkWidgetBattleList;
class RkWidgetBattleMap;
class RkWidgetSoldierFightingList;

// The way into a battle ("LayerViewBattle.csb", UI name "Battle"). Page 4
// chooses a campaign battle and page 5 an instance (group map on "panLeft",
// the group's battles on "panRight"); page 14 picks the line-up from three
// grids (squads, heroes, guns and tanks), shows what it costs, checks the
// level's entry rules and the player's resources, and sends 210001; a good
// reply changes to a new battle scene. A PVP fight (a PVP map id set
// before loading) opens straight on page 14 and starts without a message.
//
// Each pick copies the unit into the player's fighting line-up with a
// deployment id the unit and its copy share; an unpick removes exactly that
// copy. Entering page 14 always starts from an empty line-up with nothing
// picked.
class RkViewBattle : public RkViewBase {
public:
    static constexpr int kEnterBattleType = 210001;
    static constexpr RkViewBaseType kCampaignPage = static_cast<RkViewBaseType>(4);
    static constexpr RkViewBaseType kInstancePage = static_cast<RkViewBaseType>(5);
    static constexpr RkViewBaseType kTroopPage = static_cast<RkViewBaseType>(14);
    static constexpr int kListTag = 1000;

    static RkViewBattle* create();
    // The fight-mode page and the league view open this view.
    static void registerWithHome();
    RkViewBattle();
    ~RkViewBattle() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void onNavOpenView() override;
    void cleanup() override;

    virtual void onClickBattleEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickInstanceEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickBattleMapBtnEvent(engine::Ref* event);
    virtual void onClickBattleStartEvent(engine::Ref* event);
    virtual void onClickArmyCampDeptEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickSuperDeptEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickHeavyDeptEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickStartFightingEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onSelectedSoldierItemEvent(engine::Ref* event);
    virtual void netEnterBattle();
    virtual void onNetCallEvent(engine::Ref* event);
    virtual void onNetCallEnterBattleEvent(const rapidjson::Value& value);
    virtual void bindEvent();

    void setBattleType(int type, bool reload);
    void loadMap(int type, int index);
    void loadBattle(const std::string& groupName);
    void openSelectNav(RkBattleItem* row);
    void selectSoldier(RkSoldierBase* unit);
    void unSelectSoldier(RkSoldierBase* unit);
    void selectFactoryWeapon(RkArmamentBase* armament);
    void unSelectFactoryWeapon(RkArmamentBase* armament);
    void addSelectTank(const std::string& name, int n);
    void removeSelectTank(const std::string& name, int n);
    std::string getSelectSoldiers() const;
    std::string getSelectSupers() const;
    void updateConsumeInfo();
    void loadSelectSoldierData(bool runTutorial);

    // The comma list of 210001: "" for none, the name alone for one, and
    // every name followed by "," for two or more.
    static std::string joinNames(const std::vector<std::string>& names);

    RkDataPropertyDefaultTemplate<int> pvpMapId{0};

    RkBattleItem* getSelectedBattle() const { return _selectedBattle; }
    RkWidgetBattleMap* getBattleMap() const { return _battleMap; }
    int getPeopleTotal() const { return _people; }
    int getAmmoTotal() const { return _ammos; }
    int getOilTotal() const { return _oil; }
    const std::map<std::string, int>& getSelectTanks() const { return _tanks; }
    bool canSend() const { return _canSend; }

private:
    // tab 0 campaign battles, 1 instances.
    void choiceTab(engine::Ref* sender, engine::ui::TouchEventType type, const char* eventId,
                   int tab);
    // kind 0 squads, 1 heroes, 2 guns and tanks.
    void troopTab(engine::Ref* sender, engine::ui::TouchEventType type, const char* eventId,
                  int kind, bool underDialog);
    void switchTroopList(int kind, engine::ui::Button* button);
    void startPVPBattle();
    void startBattle();
    void resetLineUp();
    void releaseTroopLists();

    bool _canSend = true;
    int _mapType = 0;
    RkWidgetBattleMap* _battleMap = nullptr;
    RkWidgetBattleList* _battleList = nullptr;
    RkBattleItem* _selectedBattle = nullptr;
    int _tabKind = 0;
    int _pageState = 0;
    int _troopKind = 0;
    RkWidgetSoldierFightingList* _troopLists[3] = {nullptr, nullptr, nullptr};
    int _people = 0;
    int _ammos = 0;
    int _oil = 0;
    RkScreenReply _reply;
    std::vector<std::string> _squadNames;
    std::vector<std::string> _heroNames;
    std::map<std::string, int> _tanks;
};

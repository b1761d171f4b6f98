#pragma once

#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkDataObjectBase.h"
#include "Classes/data/RkEventProperty.h"

class RkAwardItem;
class RkLegionData;
class RkPVPData;
class RkUserAchievement;
class RkUserBattle;
class RkUserBattleInstance;
class RkUserBuild;
class RkUserFirstPayGift;
class RkUserGunnery;
class RkUserReqGiftBase;
class RkUserSignIn;
class RkUserSkillFreeInfo;
class RkUserSoldier;
class RkUserSoldierFighting;
class RkUserStateBase;
class RkUserSuper;
class RkUserTank;
class RkUserVipGift;
class RkUserPlayerAccess;
class RkUserWeapon;

// One server setting of the player file ("config"/"item").
class RkUserConfigItem : public RkDataObjectBase {
public:
    bool init() override;

    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<RkStringStruct> value;
};

// The player's state: a process-wide store over the parsed "user.xml". Every
// number is a property bound to an attribute of the live document and every
// owned thing is a row of a bound list, so a change is in the document at
// once and raised as a change event. Nothing here reads through a missing
// element: a file without `user` binds to an empty record.
class RkUserData : public RkDataBase {
public:
    // Created, loaded and bound on first use; stored before binding so that
    // rows binding themselves can reach the store.
    static RkUserData* getRkUserData();
    // The store when it exists; null before the first getRkUserData().
    static RkUserData* peekRkUserData();
    // After the login wrote a fresh player file: the live store parses it and
    // binds to the new document (a store made by this call parses once).
    static RkUserData* loadAfterLogin();
    // Ends the store (tests and the end of the program).
    static void destroyRkUserData();

    ~RkUserData() override;

    bool init() override;
    virtual void bindDataEvent();
    virtual void onEverydayGiftStateChangeEvent(engine::Ref* event);
    virtual void onGrowthGiftStateChangeEvent(engine::Ref* event);
    virtual void onFirstPayGiftStateChangeEvent(engine::Ref* event);
    virtual void onVipGiftStateChangeEvent(engine::Ref* event);
    virtual void onMissionGiftStateChangeEvent(engine::Ref* event);
    virtual void onSignInStateChangeEvent(engine::Ref* event);
    virtual void onBattleAchieStateChangeEvent(engine::Ref* event);
    virtual void onBaseAchieStateChangeEvent(engine::Ref* event);
    virtual void onHeroAchieStateChangeEvent(engine::Ref* event);
    virtual void onBuildingHeadpLevelChangeEvent(engine::Ref* event);
    virtual void onBuildingHeadpStateChangeEvent(engine::Ref* event);
    virtual void onBuildingSuperLevelChangeEvent(engine::Ref* event);
    virtual void onBuildingSuperStateChangeEvent(engine::Ref* event);
    virtual void onBuildingSoldierLevelChangeEvent(engine::Ref* event);
    virtual void onBuildingSoldierStateChangeEvent(engine::Ref* event);
    virtual void onBuildingWeaponLevelChangeEvent(engine::Ref* event);
    virtual void onBuildingWeaponStateChangeEvent(engine::Ref* event);
    virtual void onBuildingFactoryLevelChangeEvent(engine::Ref* event);
    virtual void onBuildingFactoryStateChangeEvent(engine::Ref* event);
    virtual void onBuildingSkillLevelChangeEvent(engine::Ref* event);
    virtual void onBuildingSkillStateChangeEvent(engine::Ref* event);
    // The hospital and the history: the generic events only.
    virtual void onBuildingOtherLevelChangeEvent(engine::Ref* event);
    virtual void onBuildingOtherStateChangeEvent(engine::Ref* event);
    // Notices of production end (120005), upgrade end (100003) and a healed
    // hero (130003) to the server, through the running scene; no reply is
    // handled. Nothing in the game sends them.
    virtual void netProductionEnd(const std::string& unitName);
    virtual void netBuildUpgradeEnd(const std::string& buildName);
    virtual void netSuperRecoverHpEnd(const std::string& title);

    // Writes the document to writable directory + "user.xml" atomically;
    // false (and "file save error! %d ") when it could not.
    bool SaveUserData();

    // The module states in ascending id order (stable).
    void sortState();
    void swapState(size_t i, size_t j);
    static bool lt(const RkUserStateBase* a, const RkUserStateBase* b);

    // Server settings.
    int getConfigData(const std::string& name) const;
    int getOnceAddHP() const { return getConfigData("add_hp"); }

    // Player numbers.
    int getRemainPeopleCount() const { return curr_peoples.get(); }
    // Adds n people; without ignoreCap the count stops at peoples_max but is
    // never lowered (a count already above the cap stays). Gives what was
    // added.
    int addCurrPeoples(int n, bool ignoreCap);
    void consumePeoples(int n) { curr_peoples.set(curr_peoples.get() - n); }
    void upgrade() { level.set(level.get() + 1); }
    const char* getIconByMedal() const;
    void onChangeExp(engine::Ref* event);

    // The legion-state reply's value; every member is checked before use.
    void saveLegionData(const rapidjson::Value& v);

    // The per-second upkeep: guns, tanks, due building upgrades, hero HP.
    void resetData();
    void updateSupersHP();

    // Buildings.
    RkUserBuild* getBuild(const std::string& name) const;
    RkUserBuild* getBuild(int kind) const;
    bool isUnLockBuild(int kind) const;
    bool isCanUpgradeBuilding(int kind) const;
    int getRemainCanGetSuperCount() const;
    int getRemainCanGetFactoryWeaponCount() const;
    void unLockBuild(int kind);

    // Army.
    RkUserSuper* getUserSuper(const std::string& name) const;
    RkUserSoldier* getUserSoldier(const std::string& name) const;
    RkUserSuper* getSuperByTempId(int id) const;
    RkUserSoldier* getSoldierByTempId(int id) const;
    RkUserTank* getTankByTempId(int id) const;
    RkUserGunnery* getGunneryByTempId(int id) const;
    void clearAllSuperTempId();
    void clearAllSoldierTempId();
    void clearAllTankTempId();
    void clearAllGunneryTempId();
    void clearSuperTempId(int id);
    void clearSoldierTempId(int id);
    void clearTankTempId(int id);
    void clearGunneryTempId(int id);
    void removeSuperByTempId(int id);
    void removeSoldierByTempId(int id);
    void removeTankByTempId(int id);
    void removeGunneryByTempId(int id);
    void clearSoldierPeoplesByTempId(int id);
    // A new deployment id: non-zero and not held by any owned unit or
    // line-up copy.
    int newTempId() const;
    void getFullHPSupers(std::vector<RkUserSuper*>& out) const;
    void getNotFullHPSupers(std::vector<RkUserSuper*>& out) const;
    bool hasSuperNotFullHP() const;
    bool hasSoldierNotFullPeople() const;
    void getCanUseUserSoldiers(std::vector<RkUserSoldier*>& out, bool skipMedics) const;
    void getNormalTanks(std::vector<RkUserTank*>& out) const;
    void getNormalGunnerys(std::vector<RkUserGunnery*>& out) const;
    int getSoldierCount(const std::string& title) const;
    int getTankCount(const std::string& name, bool includeBusy) const;
    int getGunneryCount(const std::string& name, bool includeBusy) const;
    bool canProductionTank(const std::string& name, int& why) const;
    bool canProductionGunnery(const std::string& name, int& why) const;
    void addTank(RkUserTank* tank);
    int getWeaponCount(const std::string& name) const;
    RkUserWeapon* getWeapon(const std::string& name) const;
    void removeWeapon(const std::string& name, int n);
    void removeOnceWeapon(const std::string& name, bool& ok);
    void getUnlockWeapons(std::vector<RkUserWeapon*>& out) const;
    RkUserSkillFreeInfo* getSkillFreeInfo(const std::string& name) const;
    int sumForCurrPeoples() const;

    // Records.
    RkUserStateBase* getModuelStateById(int id) const;
    bool isUnlock(int id) const;
    bool isUnlockInstructor(int id) const { return isUnlock(id); }
    // The step after every module unlock. The list keeps one record per id
    // with the higher state; a duplicate record passed in is dropped and its
    // element leaves the document.
    void addModuelState(RkUserStateBase* record);
    RkUserBattle* getUserBattle(const std::string& groupName) const;
    void addBattleStar(const std::string& groupName, const std::string& battleName, int starCount);
    RkUserBattleInstance* getBattleInstance(const std::string& name);
    RkUserAchievement* getAchievement(int type, const std::string& name) const;
    bool isHaveCanGetFirstPayGift();
    bool isHaveCanGetVipGift() const;
    bool isHaveCanGetMissionGift() const;
    bool isHaveCanGetEverydayGift() const;
    bool isHaveCanGetGrowthGift() const;
    bool isHaveCanGetActivityGift() const;
    bool isHaveCanGetPrivilegeGift();
    bool isHaveCanSignIn() const;
    bool isHaveCanGetBattleAchie() const;
    bool isHaveCanGetBaseAchie() const;
    bool isHaveCanGetHeroAchie() const;

    // The `user` element and the document, for records that add elements.
    tinyxml2::XMLElement* getUserElement() const { return _user; }
    tinyxml2::XMLElement* getUserChild(const char* tag) const;

    // Bound properties of `user` (and `sign_in`).
    RkDataPropertyTemplate<RkStringStruct> id;
    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<RkStringStruct> nickname;
    RkDataPropertyTemplate<int> diamond;
    RkDataPropertyTemplate<int> oil_max;
    RkDataPropertyTemplate<int> curr_oil;
    RkDataPropertyTemplate<int> ammos_max;
    RkDataPropertyTemplate<int> curr_ammos;
    RkDataPropertyTemplate<int> peoples_max;
    RkDataPropertyTemplate<int> curr_peoples;
    RkDataPropertyTemplate<int> medal;
    RkDataPropertyTemplate<int> debris;
    // Kept in the file only: constructed, never bound.
    RkDataPropertyTemplate<int> last_take_super_time;
    RkDataPropertyTemplate<int> take_super_count;
    RkDataPropertyTemplate<int> last_easter_super_time;
    RkDataPropertyTemplate<int> easter_super_count;
    RkDataPropertyTemplate<RkStringStruct> res;
    RkDataPropertyTemplate<int> level;
    RkDataPropertyTemplate<int> curr_super_take_level;
    RkDataPropertyTemplate<int> curr_super_take_level_adv;
    RkDataPropertyTemplate<int> super_take_adv_failure_times;
    RkDataPropertyTemplate<int> pay_times;
    RkDataPropertyTemplate<int> vip_level;
    RkDataPropertyTemplate<RkStringStruct> sign_in_date;
    RkDataPropertyTemplate<int> recover_signin_diamond;
    RkDataPropertyTemplate<int> exp;
    RkDataPropertyTemplate<int> legion;

    // Object properties over child elements of `user`.
    RkDataPropertyTemplate<RkPVPData> pvp;
    RkDataPropertyTemplate<RkUserSoldierFighting> soldier_fighting;
    RkDataPropertyTemplate<RkUserFirstPayGift> first_pay_gift;

    // The legion record, made by the first saveLegionData; owned here.
    RkEventProperty<RkLegionData*> legionData{nullptr};

    // Lists.
    RkVectorDataTemplate<RkUserBattle> battles;
    RkVectorDataTemplate<RkUserBuild> building;
    RkVectorDataTemplate<RkUserSuper> super;
    RkVectorDataTemplate<RkUserSoldier> soldier;
    RkVectorDataTemplate<RkUserWeapon> weapons;
    RkVectorDataTemplate<RkUserTank> tanks;
    RkVectorDataTemplate<RkUserGunnery> gunnerys;
    RkVectorDataTemplate<RkAwardItem> activity_gift;
    RkVectorDataTemplate<RkUserVipGift> vip_gift;
    RkVectorDataTemplate<RkUserReqGiftBase> mission_gift;
    RkVectorDataTemplate<RkUserReqGiftBase> everyday_gift;
    RkVectorDataTemplate<RkUserReqGiftBase> growth_gift;
    RkVectorDataTemplate<RkUserAchievement> battle_achievement;
    RkVectorDataTemplate<RkUserAchievement> base_achievement;
    RkVectorDataTemplate<RkUserAchievement> hero_achievement;
    RkVectorDataTemplate<RkUserSkillFreeInfo> skill_free_count;
    RkVectorDataTemplate<RkUserBattleInstance> battle_instance_count;
    RkVectorDataTemplate<RkUserSignIn> sign_in;
    RkVectorDataTemplate<RkUserConfigItem> config;
    RkVectorDataTemplate<RkUserStateBase> induction;
    RkVectorDataTemplate<RkUserStateBase> moduel;

    // Change event sources, raised with a null event.
    RkEventHandlerBase activityGiftStateChangeEvent;
    RkEventHandlerBase privilegeGiftStateChangeEvent;
    RkEventHandlerBase everydayGiftStateChangeEvent;
    RkEventHandlerBase growthGiftStateChangeEvent;
    RkEventHandlerBase firstPayGiftStateChangeEvent;
    RkEventHandlerBase vipGiftStateChangeEvent;
    RkEventHandlerBase missionGiftStateChangeEvent;
    RkEventHandlerBase signInStateChangeEvent;
    RkEventHandlerBase battleAchieStateChangeEvent;
    RkEventHandlerBase baseAchieStateChangeEvent;
    RkEventHandlerBase heroAchieStateChangeEvent;
    RkEventHandlerBase buildingLevelChangeEvent;
    RkEventHandlerBase buildingStateChangeEvent;
    RkEventHandlerBase buildingHeadpLevelChangeEvent;
    RkEventHandlerBase buildingHeadpStateChangeEvent;
    RkEventHandlerBase buildingSuperLevelChangeEvent;
    RkEventHandlerBase buildingSuperStateChangeEvent;
    RkEventHandlerBase buildingSoldierLevelChangeEvent;
    RkEventHandlerBase buildingSoldierStateChangeEvent;
    RkEventHandlerBase buildingWeaponLevelChangeEvent;
    RkEventHandlerBase buildingWeaponStateChangeEvent;
    RkEventHandlerBase buildingFactoryLevelChangeEvent;
    RkEventHandlerBase buildingFactoryStateChangeEvent;
    RkEventHandlerBase buildingSkillLevelChangeEvent;
    RkEventHandlerBase buildingSkillStateChangeEvent;

    // The current battle, in memory only.
    RkDataPropertyDefaultTemplate<RkStringStruct> currBattleGroupName;
    RkDataPropertyDefaultTemplate<RkStringStruct> currBattleName;
    RkDataPropertyDefaultTemplate<int> battleMode{1};
    RkDataPropertyDefaultTemplate<bool> isPVP{false};
    RkDataPropertyDefaultTemplate<RkStringStruct> pvpMapName;
    RkDataPropertyDefaultTemplate<int> pvpBattleId{0};
    RkDataPropertyDefaultTemplate<int> pvpMapId{0};
    RkDataPropertyDefaultTemplate<RkStringStruct> pvpRival;
    RkDataPropertyDefaultTemplate<bool> playMusic{false};
    RkDataPropertyDefaultTemplate<bool> playEffect{false};
    RkDataPropertyDefaultTemplate<int> battleMaxPeople{0};

private:
    RkUserData();
    void subscribeBuilding(int kind, void (RkUserData::*onLevel)(engine::Ref*),
                           void (RkUserData::*onState)(engine::Ref*));

    tinyxml2::XMLElement* _user = nullptr;
    // The store's own subscription to `exp`, dropped before binding anew.
    RkEvent* _expHandle = nullptr;
    // The tables' view of the record, installed while the store lives.
    std::unique_ptr<RkUserPlayerAccess> _access;
};

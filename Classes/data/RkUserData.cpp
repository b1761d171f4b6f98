/*
 * Binds the player's record to the parsed user.xml and passes on its changes. Loading the document
 * comes first, then init ties the properties and lists to its elements, sorts the module states
 * and subscribes the store to its rows. A change in a row then reaches a forwarding handler, which
 * raises the store's own event and often a group event for the screens. After a login the same
 * store object is loaded and bound again, so init has to work on a store that already holds data.
 * Saving writes out the live document.
 */
#include "Classes/data/RkUserData.h"

#include <algorithm>

#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkAwardItem.h"
#include "Classes/data/RkLegionData.h"
#include "Classes/data/RkMeritData.h"
#include "Classes/data/RkModuelData.h"
#include "Classes/data/RkPVPData.h"
#include "Classes/data/RkUserAchievement.h"
#include "Classes/data/RkUserBattle.h"
#include "Classes/data/RkUserBuild.h"
#include "Classes/data/RkUserFileWriter.h"
#include "Classes/data/RkUserGift.h"
#include "Classes/data/RkUserHooks.h"
#include "Classes/data/RkUserJson.h"
#include "Classes/data/RkUserPlayerAccess.h"
#include "Classes/data/RkUserRows.h"
#include "Classes/data/RkUserSignIn.h"
#include "Classes/data/RkUserSkillFreeInfo.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserSoldierFighting.h"
#include "Classes/data/RkUserStateBase.h"
#include "Classes/data/RkUserTank.h"
#include "Classes/data/RkUserWeapon.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

// The one store of the process. It is null until getRkUserData makes it and again after
// destroyRkUserData, so code that must not create a store goes through peekRkUserData and checks
// for null.
RkUserData* g_store = nullptr;

template <class T>
std::vector<T*> rowsOf(const RkVectorDataTemplate<T>& list) {
    // Returned by value on purpose: a row's update may change the list, and the copy keeps the
    // caller's loop valid. It holds plain pointers and does not keep the rows alive.
    return list.getRows();
}

// Looks at the store with peekRkUserData, so a question about sound does not load the player file.
// Until a store exists and getCanLoadXML agrees, the default switches go back with
// playerFileLoaded not set here.
RkSoundSwitches soundSwitches() {
    RkSoundSwitches switches;
    RkUserData* user = RkUserData::peekRkUserData();
    if (user && RkGameSceneBase::getCanLoadXML()) {
        switches.playerFileLoaded = true;
        switches.playMusic = user->playMusic.get();
        switches.playEffect = user->playEffect.get();
    }
    return switches;
}

}  // namespace

bool RkUserConfigItem::init() {
    name.bind(getXmlRoot(), "name");
    value.bind(getXmlRoot(), "value");
    return true;
}

RkUserData::RkUserData() : _access(new RkUserPlayerAccess(*this)) {
    loadFile("user.xml");
    // Installed in the constructor, so the view is already there when init binds the rows.
    RkPlayerAccess::install(_access.get());
    RkUtility::setSoundSwitchesSource(&soundSwitches);
}

RkUserData::~RkUserData() {
    // Cleared first, so anything that asks for the store during the rest of the teardown gets null
    // and not a half-destroyed object.
    if (g_store == this) g_store = nullptr;
    // The view is withdrawn before _access frees it, which happens after this body; otherwise
    // RkPlayerAccess would keep a dangling pointer. A view installed by someone else is left in
    // place.
    if (RkPlayerAccess::get() == _access.get()) RkPlayerAccess::install(nullptr);
    if (legionData.value) legionData.value->release();
    legionData.value = nullptr;
}

RkUserData* RkUserData::getRkUserData() {
    if (!g_store) {
        // Stored before binding: rows binding themselves call back into it.
        g_store = new RkUserData();
        // The document must be parsed before init, which looks up its elements and binds to them.
        g_store->loadData(g_store->getFilePath().c_str());
        g_store->init();
    }
    return g_store;
}

RkUserData* RkUserData::peekRkUserData() {
    return g_store;
}

RkUserData* RkUserData::loadAfterLogin() {
    // A new store is loaded and bound by getRkUserData already, so going on would parse the same
    // file twice.
    if (!g_store) return getRkUserData();
    g_store->reloadFile();
    g_store->init();
    // Every row is bound to the new file now; the old one would otherwise
    // stay for the whole run, one per login.
    g_store->releaseReplacedDocuments();
    return g_store;
}

void RkUserData::destroyRkUserData() {
    if (g_store) g_store->release();
    // The destructor clears the pointer too, but only when the last reference goes. Clearing it
    // here ends the store for callers even if another holder still keeps the object.
    g_store = nullptr;
}

// The element belongs to the current document. Do not keep it across loadAfterLogin, which
// releases the replaced document.
tinyxml2::XMLElement* RkUserData::getUserChild(const char* tag) const {
    return FindXmlChildByTag(_user, tag);
}

namespace {

// A unit whose template the tables lack cannot be shown or fielded; it is
// left out of the list with a log line, and its element stays in the file
// for when the tables know it again.
template <class T>
void dropUnknownUnits(RkVectorDataTemplate<T>& list, const char* what) {
    // Walks a copy, because remove below changes the list itself.
    const std::vector<T*> rows = list.getRows();
    for (T* row : rows) {
        if (row->hasTemplate()) continue;
        // Logged before the removal, since the row may be gone after it.
        engine::log("user record: no template \"%s\" for %s \"%s\"; skipped",
                    row->title.getCString(), what, row->name.getCString());
        list.remove(row);
    }
}

}  // namespace

// Runs once per load on the same object. The config rows come first because the settings near the
// end are read from them, and _user must be found before the properties bind to it.
bool RkUserData::init() {
    config.loadChilds(findChildByTag("config"));

    _user = findChildByTag("user");
    // Only logged: the binding goes on with a null element, and the steps that need a real one
    // check _user themselves.
    if (!_user)
        engine::log("user record: no \"user\" element in %s; the record is empty",
                    getFilePath().c_str());
    // A file without this element gets an empty one, so the gunnerys list below has an element to
    // load from.
    if (_user && !getUserChild("gunnerys"))
        RkDataObjectBase::createNode(_user, getDocument(), "gunnerys");

    // The texts are the attribute names in user.xml. Renaming one here cuts the property off from
    // the value stored in existing files.
    id.bind(_user, "id");
    name.bind(_user, "name");
    nickname.bind(_user, "nickname");
    diamond.bind(_user, "diamond");
    oil_max.bind(_user, "oil_max");
    curr_oil.bind(_user, "curr_oil");
    ammos_max.bind(_user, "ammos_max");
    curr_ammos.bind(_user, "curr_ammos");
    peoples_max.bind(_user, "peoples_max");
    curr_peoples.bind(_user, "curr_peoples");
    medal.bind(_user, "medal");
    debris.bind(_user, "debris");
    res.bind(_user, "res");
    level.bind(_user, "level");
    curr_super_take_level.bind(_user, "curr_super_take_level");
    curr_super_take_level_adv.bind(_user, "curr_super_take_level_adv");
    super_take_adv_failure_times.bind(_user, "super_take_adv_failure_times");
    pay_times.bind(_user, "pay_times");
    vip_level.bind(_user, "vip_level");
    sign_in_date.bind(_user, "sign_in_date");
    // Stored on the sign_in element, the same one whose children fill the sign_in list below.
    recover_signin_diamond.bind(getUserChild("sign_in"), "recover_signin_diamond");
    exp.bind(_user, "exp");
    legion.bind(_user, "legion");
    soldier_fighting.bind(getUserChild("soldier_fighting"));
    first_pay_gift.bind(getUserChild("first_pay_gift"));
    pvp.bind(getUserChild("pvp"));

    // The name is derived from the experience, so it replaces whatever the file holds. It has to
    // come after exp is bound.
    if (_user) name.set(RkMeritData::getRkMeritData()->getUserLevelName(exp.get()));
    // The exp property outlives a reload. Without dropping the old subscription, a second login
    // would leave onChangeExp called twice for one change.
    if (_expHandle) exp.removeEvent(_expHandle);
    _expHandle = exp.addEvent(this, &RkUserData::onChangeExp);

    activity_gift.loadChilds(getUserChild("activity_gift"));
    vip_gift.loadChilds(getUserChild("vip_gift"));
    mission_gift.loadChilds(getUserChild("mission_gift"));
    everyday_gift.loadChilds(getUserChild("everyday_gift"));
    growth_gift.loadChilds(getUserChild("growth_gift"));
    // The three achievement lists sit one level deeper than the others, under a common achievement
    // element.
    tinyxml2::XMLElement* achievement = getUserChild("achievement");
    battle_achievement.loadChilds(FindXmlChildByTag(achievement, "battle_achievement"));
    base_achievement.loadChilds(FindXmlChildByTag(achievement, "base_achievement"));
    hero_achievement.loadChilds(FindXmlChildByTag(achievement, "hero_achievement"));
    sign_in.loadChilds(getUserChild("sign_in"));
    super.loadChilds(getUserChild("super"));
    soldier.loadChilds(getUserChild("soldier"));
    dropUnknownUnits(super, "hero");
    dropUnknownUnits(soldier, "squad");
    weapons.loadChilds(getUserChild("weapons"));
    tanks.loadChilds(getUserChild("tanks"));
    gunnerys.loadChilds(getUserChild("gunnerys"));
    induction.loadChilds(getUserChild("induction"));
    moduel.loadChilds(getUserChild("moduel"));
    building.loadChilds(getUserChild("building"));
    skill_free_count.loadChilds(getUserChild("skill_free_count"));
    battle_instance_count.loadChilds(getUserChild("battle_instance_count"));

    // Both steps need the lists filled: sortState orders the moduel rows and bindDataEvent
    // subscribes to the rows present at this moment.
    sortState();
    bindDataEvent();

    // A missing setting reads as 0, so music and effects are off and battleMaxPeople is 0 when the
    // file has no such config rows.
    playMusic.set(getConfigData("playMusic") != 0);
    playEffect.set(getConfigData("playEffect") != 0);
    battleMaxPeople.set(getConfigData("battle_max_people"));

    battles.loadChilds(getUserChild("battles"));
    return true;
}

// Subscribes the store to the state of its rows, so screens can listen to the store and need not
// know the single rows. The first pay gift is one object and may be absent, hence its null check.
void RkUserData::bindDataEvent() {
    for (RkUserReqGiftBase* g : everyday_gift.getRows()) {
        g->state.addEvent(this, &RkUserData::onEverydayGiftStateChangeEvent);
    }
    for (RkUserReqGiftBase* g : growth_gift.getRows()) {
        g->state.addEvent(this, &RkUserData::onGrowthGiftStateChangeEvent);
    }
    if (RkUserFirstPayGift* g = first_pay_gift.getObject()) {
        g->state.addEvent(this, &RkUserData::onFirstPayGiftStateChangeEvent);
    }
    for (RkUserVipGift* g : vip_gift.getRows())
        g->state.addEvent(this, &RkUserData::onVipGiftStateChangeEvent);
    for (RkUserReqGiftBase* g : mission_gift.getRows()) {
        g->state.addEvent(this, &RkUserData::onMissionGiftStateChangeEvent);
    }
    for (RkUserSignIn* s : sign_in.getRows())
        s->state.addEvent(this, &RkUserData::onSignInStateChangeEvent);
    for (RkUserAchievement* a : battle_achievement.getRows()) {
        a->state.addEvent(this, &RkUserData::onBattleAchieStateChangeEvent);
    }
    for (RkUserAchievement* a : base_achievement.getRows()) {
        a->state.addEvent(this, &RkUserData::onBaseAchieStateChangeEvent);
    }
    for (RkUserAchievement* a : hero_achievement.getRows()) {
        a->state.addEvent(this, &RkUserData::onHeroAchieStateChangeEvent);
    }
    // The numbers are the building kinds that getBuild takes; each of these six has its own pair
    // of events besides the generic pair.
    subscribeBuilding(1, &RkUserData::onBuildingHeadpLevelChangeEvent,
                      &RkUserData::onBuildingHeadpStateChangeEvent);
    subscribeBuilding(2, &RkUserData::onBuildingSuperLevelChangeEvent,
                      &RkUserData::onBuildingSuperStateChangeEvent);
    subscribeBuilding(3, &RkUserData::onBuildingSoldierLevelChangeEvent,
                      &RkUserData::onBuildingSoldierStateChangeEvent);
    subscribeBuilding(4, &RkUserData::onBuildingWeaponLevelChangeEvent,
                      &RkUserData::onBuildingWeaponStateChangeEvent);
    subscribeBuilding(5, &RkUserData::onBuildingFactoryLevelChangeEvent,
                      &RkUserData::onBuildingFactoryStateChangeEvent);
    subscribeBuilding(6, &RkUserData::onBuildingSkillLevelChangeEvent,
                      &RkUserData::onBuildingSkillStateChangeEvent);
    // The hospital and the history have no events of their own; the home
    // screen's titles and marks follow them through the generic ones.
    for (int kind : {7, 8}) {
        subscribeBuilding(kind, &RkUserData::onBuildingOtherLevelChangeEvent,
                          &RkUserData::onBuildingOtherStateChangeEvent);
    }
}

void RkUserData::subscribeBuilding(int kind, void (RkUserData::*onLevel)(engine::Ref*),
                                   void (RkUserData::*onState)(engine::Ref*)) {
    RkUserBuild* build = getBuild(kind);
    // A building the record does not have is passed over, and its events then stay silent.
    if (!build) return;
    build->level.addEvent(this, onLevel);
    // The state events follow the upgrade's end time: they are raised when upgrade_over_datetime
    // changes.
    build->upgrade_over_datetime.addEvent(this, onState);
}

// Raises the gift's own event first, then the group's. The activity group is everyday and growth
// gifts, the same pair isHaveCanGetActivityGift asks about, so a mark that listens to the group
// event can recompute itself from that method.
void RkUserData::onEverydayGiftStateChangeEvent(engine::Ref*) {
    everydayGiftStateChangeEvent.raiseEvent(nullptr);
    activityGiftStateChangeEvent.raiseEvent(nullptr);
}

void RkUserData::onGrowthGiftStateChangeEvent(engine::Ref*) {
    growthGiftStateChangeEvent.raiseEvent(nullptr);
    activityGiftStateChangeEvent.raiseEvent(nullptr);
}

// First pay, VIP and mission gifts form the privilege group, matching isHaveCanGetPrivilegeGift. A
// gift kind added to one side needs adding to the other.
void RkUserData::onFirstPayGiftStateChangeEvent(engine::Ref*) {
    firstPayGiftStateChangeEvent.raiseEvent(nullptr);
    privilegeGiftStateChangeEvent.raiseEvent(nullptr);
}

void RkUserData::onVipGiftStateChangeEvent(engine::Ref*) {
    vipGiftStateChangeEvent.raiseEvent(nullptr);
    privilegeGiftStateChangeEvent.raiseEvent(nullptr);
}

void RkUserData::onMissionGiftStateChangeEvent(engine::Ref*) {
    missionGiftStateChangeEvent.raiseEvent(nullptr);
    privilegeGiftStateChangeEvent.raiseEvent(nullptr);
}

void RkUserData::onSignInStateChangeEvent(engine::Ref*) {
    signInStateChangeEvent.raiseEvent(nullptr);
}
void RkUserData::onBattleAchieStateChangeEvent(engine::Ref*) {
    battleAchieStateChangeEvent.raiseEvent(nullptr);
}
void RkUserData::onBaseAchieStateChangeEvent(engine::Ref*) {
    baseAchieStateChangeEvent.raiseEvent(nullptr);
}
void RkUserData::onHeroAchieStateChangeEvent(engine::Ref*) {
    heroAchieStateChangeEvent.raiseEvent(nullptr);
}

// Makes both handlers of one building. With Headp, a level change raises
// buildingHeadpLevelChangeEvent and then buildingLevelChangeEvent. The argument is pasted into the
// names, so it must be spelled as in the class's handlers and events.
#define RK_BUILDING_HANDLERS(Kind)                                      \
    void RkUserData::onBuilding##Kind##LevelChangeEvent(engine::Ref*) { \
        building##Kind##LevelChangeEvent.raiseEvent(nullptr);           \
        buildingLevelChangeEvent.raiseEvent(nullptr);                   \
    }                                                                   \
    void RkUserData::onBuilding##Kind##StateChangeEvent(engine::Ref*) { \
        building##Kind##StateChangeEvent.raiseEvent(nullptr);           \
        buildingStateChangeEvent.raiseEvent(nullptr);                   \
    }
RK_BUILDING_HANDLERS(Headp)
RK_BUILDING_HANDLERS(Super)
RK_BUILDING_HANDLERS(Soldier)
RK_BUILDING_HANDLERS(Weapon)
RK_BUILDING_HANDLERS(Factory)
RK_BUILDING_HANDLERS(Skill)
#undef RK_BUILDING_HANDLERS

void RkUserData::onBuildingOtherLevelChangeEvent(engine::Ref*) {
    buildingLevelChangeEvent.raiseEvent(nullptr);
}
void RkUserData::onBuildingOtherStateChangeEvent(engine::Ref*) {
    buildingStateChangeEvent.raiseEvent(nullptr);
}

void RkUserData::netProductionEnd(const std::string& unitName) {
    RkJsonData body;
    body.add("name", unitName);
    // One notice stands for one unit; the count is fixed.
    body.add("count", 1);
    body.add("type", 1);
    RkNetWorkScene::sendGameMessage(body, 120005);
}

void RkUserData::netBuildUpgradeEnd(const std::string& buildName) {
    RkJsonData body;
    body.add("name", buildName);
    RkNetWorkScene::sendGameMessage(body, 100003);
}

void RkUserData::netSuperRecoverHpEnd(const std::string& title) {
    RkJsonData body;
    body.add("title", title);
    RkNetWorkScene::sendGameMessage(body, 130003);
}

// Bound properties are in the document already, so nothing is gathered first. Values held only in
// memory, such as playMusic and playEffect, are not written by this.
bool RkUserData::SaveUserData() {
    tinyxml2::XMLDocument* document = getDocument();
    if (!document) return false;
    return RkUserFileWriter::save(*document,
                                  engine::FileUtils::getInstance().getWritablePath() + "user.xml");
}

bool RkUserData::lt(const RkUserStateBase* a, const RkUserStateBase* b) {
    // Strictly less, so rows with equal ids are not swapped and keep their order.
    return a->id.get() < b->id.get();
}

void RkUserData::swapState(size_t i, size_t j) {
    // The list offers no reordering of its own; the rows stay the list's,
    // only their order changes.
    std::vector<RkUserStateBase*>& rows =
        const_cast<std::vector<RkUserStateBase*>&>(moduel.getRows());
    // This works only while getRows returns a reference to the list's own vector; with a copy the
    // swap would be lost. An index out of range does nothing.
    if (i < rows.size() && j < rows.size()) std::swap(rows[i], rows[j]);
}

// An insertion sort through swapState. Ids 3, 1, 2 become 1, 3, 2 in the first pass and 1, 2, 3 in
// the second. The rows reference sees the swaps because it is the same vector. With no rows or one
// row the loop does not run.
void RkUserData::sortState() {
    const std::vector<RkUserStateBase*>& rows = moduel.getRows();
    for (size_t i = 1; i < rows.size(); ++i) {
        for (size_t j = i; j > 0 && lt(rows[j], rows[j - 1]); --j) swapState(j, j - 1);
    }
}

int RkUserData::getConfigData(const std::string& key) const {
    RkUserConfigItem* row = config.getByName(key);
    // A missing setting gives 0 and cannot be told from one that is set to 0. Without add_hp, for
    // example, updateSupersHP adds nothing to a hurt hero.
    return row ? RkXmlValue::parseInt(row->value.getCString()) : 0;
}

// With 90 people, a cap of 100 and n of 30, the sum 120 is cut to 100 and 10 is returned. With 120
// people and n of 5, the sum 125 is over the cap, the count stays 120 and 0 is returned.
int RkUserData::addCurrPeoples(int n, bool ignoreCap) {
    const int old = curr_peoples.get();
    engine::log("addCurrPeoples before:%d", old);
    int now = RkUtility::addClamped(old, n);
    // A count already above the cap (after a reward that ignored it) is
    // kept rather than lowered.
    if (!ignoreCap && now > peoples_max.get()) now = std::max(old, peoples_max.get());
    curr_peoples.set(now);
    engine::log("addCurrPeoples after :%d", curr_peoples.get());
    // Gives the real change and not n, so the caller can tell how many people found room.
    return RkUtility::subClamped(now, old);
}

const char* RkUserData::getIconByMedal() const {
    const int m = medal.get();
    // The higher limit is tested first. 999 medals give the plain icon, 1000 to 4999 the first one
    // and 5000 the second.
    if (m > 4999) return "image/icon/icon_medal2.png";
    if (m > 999) return "image/icon/icon_medal1.png";
    return "image/icon/icon_medal.png";
}

void RkUserData::onChangeExp(engine::Ref*) {
    // Keeps the rank name in step with the experience, as init does at load. The player's own name
    // is in nickname and is not touched.
    name.set(RkMeritData::getRkMeritData()->getUserLevelName(exp.get()));
}

void RkUserData::saveLegionData(const rapidjson::Value& v) {
    // The record is made once and then reused, so a pointer to it stays good over later replies
    // while the store lives.
    if (!legionData.get()) legionData.set(new RkLegionData());
    RkLegionData* record = legionData.get();
    // Emptied before filling, so a repeated reply replaces the people and does not add them a
    // second time. A list the reply lacks ends up empty.
    record->clearUsers();
    RkLegionTemplate* legionEntry = record->getLegion();
    // Stands in for a missing legion object, so the fields below are read the same way in both
    // cases and old values are overwritten.
    static const rapidjson::Value kNone;
    const rapidjson::Value* l = RkUserJson::object(v, "legion");
    const rapidjson::Value& from = l ? *l : kNone;
    legionEntry->id.set(RkUserJson::integer(from, "id"));
    legionEntry->name.set(RkUserJson::text(from, "name"));
    legionEntry->icon.set(RkUserJson::text(from, "icon"));
    // These three come from the reply itself, not from its inner legion object.
    legionEntry->guildName.set(RkUserJson::text(v, "guildName"));
    legionEntry->guildPlace.set(RkUserJson::integer(v, "guildPlace"));
    legionEntry->totalPlace.set(RkUserJson::integer(v, "totalPlace"));
    // Both lists have entries of the same shape; the flag decides whether a person becomes a
    // member or an applicant.
    const struct {
        const char* key;
        bool member;
    } kPeople[] = {{"teammates", true}, {"ApplyFor", false}};
    for (const auto& people : kPeople) {
        const rapidjson::Value* list = RkUserJson::array(v, people.key);
        if (!list) continue;
        for (const rapidjson::Value& e : list->GetArray()) {
            // An entry that is not an object is skipped alone; the rest of the list is still read.
            if (!e.IsObject()) continue;
            auto* person = new RkLegionUserTemplate();
            person->id.set(RkUserJson::text(e, "id"));
            person->name.set(RkUserJson::text(e, "name"));
            person->res.set(RkUserJson::text(e, "res"));
            if (people.member) {
                record->addMember(person);
            } else {
                record->addApplicant(person);
            }
        }
    }
}

// One step of the upkeep. The loops use rowsOf copies because finishing a repair or an upgrade may
// touch the lists.
void RkUserData::resetData() {
    for (RkUserGunnery* g : rowsOf(gunnerys)) g->resetTime();
    for (RkUserTank* t : rowsOf(tanks)) t->resetTime();
    for (RkUserBuild* b : rowsOf(building)) b->updateUpgradeData();
    updateSupersHP();
}

// Heals hurt heroes in steps, with hpCountdown counting the calls between two steps. If
// kHpCountdown were 2, a heal would be followed by two calls that only count down, and the third
// would heal again.
void RkUserData::updateSupersHP() {
    for (RkUserSuper* hero : rowsOf(super)) {
        const int maxHp = hero->getMaxHp();
        // A hero at or above the maximum is left alone, countdown included, so one hurt later goes
        // on from the count that was left.
        if (hero->curr_hp.get() >= maxHp) continue;
        if (hero->hpCountdown > 0) {
            --hero->hpCountdown;
            continue;
        }
        // Capped at the maximum: with 95 of 100 HP and a step of 10, the hero gets 100 and not
        // 105.
        hero->curr_hp.set(std::min(hero->curr_hp.get() + getOnceAddHP(), maxHp));
        hero->hpCountdown = RkUserSuper::kHpCountdown;
    }
}

// Records of modules, tutorial steps, battles and gifts.

RkUserStateBase* RkUserData::getModuelStateById(int stateId) const {
    return moduel.getById(stateId);
}

bool RkUserData::isUnlock(int stateId) const {
    RkUserStateBase* s = getModuelStateById(stateId);
    // A module without a record counts as locked, the same as one with state 0.
    return s && s->state.get() != 0;
}

// Expects a record that is already in the moduel list. The bubble text comes before the search for
// a duplicate, so it is shown for a repeated unlock as well, while the game event is sent only for
// a new id.
void RkUserData::addModuelState(RkUserStateBase* record) {
    if (!record) return;
    const int stateId = record->id.get();
    if (const RkModuelItem* row = RkModuelData::getRkModuelData()->getParent(stateId)) {
        const std::string text = row->unlock_desc.getString();
        if (!text.empty()) RkUserHooks::showBubbleMsgOf(1, text, false);
    }
    RkUserStateBase* kept = nullptr;
    for (RkUserStateBase* s : moduel.getRows()) {
        // The record is in the list itself, so it is skipped by pointer; otherwise it would be
        // found as its own duplicate.
        if (s != record && s->id.get() == stateId) {
            kept = s;
            break;
        }
    }
    if (!kept) {
        RkJniHelper::getHelper()->GameEvent("unlock", "id:" + std::to_string(stateId));
        return;
    }
    // One record per id, with the higher state; the duplicate's element goes
    // too, so it does not come back as a second record on the next load.
    if (record->state.get() > kept->state.get()) kept->state.set(record->state.get());
    // Taken before the removal, because the record may not be readable afterwards.
    tinyxml2::XMLElement* element = record->getXmlRoot();
    moduel.remove(record);
    if (element) element->GetDocument()->DeleteNode(element);
}

RkUserBattle* RkUserData::getUserBattle(const std::string& groupName) const {
    return battles.getByName(groupName);
}

void RkUserData::addBattleStar(const std::string& groupName, const std::string& battleName,
                               int starCount) {
    RkUserBattle* group = getUserBattle(groupName);
    // Missing group and battle records are made on the way, so a first win needs no preparation.
    // If the group cannot be made, nothing is recorded.
    if (!group) group = RkUserBattle::createRkUserBattle(groupName);
    if (!group) return;
    RkUserBattleItem* item = group->getBattleItem(battleName);
    if (!item) item = RkUserBattleItem::createRkUserBattleItem(group, battleName);
    // Keeps the best result: a battle held at 3 stars stays at 3 when a replay earns 2.
    if (item && starCount > item->star.get()) item->star.set(starCount);
}

// Not const, because a lookup that finds nothing makes a new record, starting from 0.
RkUserBattleInstance* RkUserData::getBattleInstance(const std::string& instanceName) {
    RkUserBattleInstance* found = battle_instance_count.getByName(instanceName);
    return found ? found : RkUserBattleInstance::createRkUserBattleInstance(instanceName, 0);
}

// Type 1 is the base list and 2 the hero list; any other number falls to the battle list, so a
// wrong type is not reported.
RkUserAchievement* RkUserData::getAchievement(int type, const std::string& achievementName) const {
    const RkVectorDataTemplate<RkUserAchievement>& list =
        type == 1 ? base_achievement : (type == 2 ? hero_achievement : battle_achievement);
    return RkUserRows::byNamePrefix(list, achievementName);
}

namespace {

// Works for any row type with canGetAward, stops at the first row that says yes and gives false
// for an empty list.
template <class T>
bool anyCanGet(const RkVectorDataTemplate<T>& list) {
    for (T* row : list.getRows()) {
        if (row->canGetAward()) return true;
    }
    return false;
}

}  // namespace

bool RkUserData::isHaveCanGetFirstPayGift() {
    RkUserFirstPayGift* gift = first_pay_gift.getObject();
    // A file without the first pay gift has no object here, which counts as nothing to collect.
    return gift && gift->canGetAward();
}
bool RkUserData::isHaveCanGetVipGift() const {
    return anyCanGet(vip_gift);
}
bool RkUserData::isHaveCanGetMissionGift() const {
    return anyCanGet(mission_gift);
}
bool RkUserData::isHaveCanGetEverydayGift() const {
    return anyCanGet(everyday_gift);
}
bool RkUserData::isHaveCanGetGrowthGift() const {
    return anyCanGet(growth_gift);
}
bool RkUserData::isHaveCanGetActivityGift() const {
    // Asks the everyday and growth gifts only; the activity_gift list plays no part.
    return isHaveCanGetEverydayGift() || isHaveCanGetGrowthGift();
}
bool RkUserData::isHaveCanGetPrivilegeGift() {
    return isHaveCanGetFirstPayGift() || isHaveCanGetVipGift() || isHaveCanGetMissionGift();
}
bool RkUserData::isHaveCanSignIn() const {
    // Has its own loop because sign-in rows answer canSignIn where the gift rows answer
    // canGetAward.
    for (RkUserSignIn* s : sign_in.getRows()) {
        if (s->canSignIn()) return true;
    }
    return false;
}
bool RkUserData::isHaveCanGetBattleAchie() const {
    return anyCanGet(battle_achievement);
}
bool RkUserData::isHaveCanGetBaseAchie() const {
    return anyCanGet(base_achievement);
}
// The three achievement lists have no group question and no group event, so a mark covering all of
// them has to ask each and listen to each.
bool RkUserData::isHaveCanGetHeroAchie() const {
    return anyCanGet(hero_achievement);
}

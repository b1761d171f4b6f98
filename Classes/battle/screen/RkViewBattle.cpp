/*
 * Carries the player from choosing a battle to the battle scene. A click on the map names a group,
 * the group fills the battle list, and a start click there stores the row and opens the troop
 * page; the start button then checks the costs and sends the request, and its reply changes the
 * scene. _pageState decides what onNavOpenView builds: 0 for the map pages, anything else for the
 * troop page, so it must be set before navigating. _selectedBattle must be set before the troop
 * page is filled, and _canSend lets one start through at a time.
 */
#include "Classes/battle/screen/RkViewBattle.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkMainUIOpeners.h"
#include "Classes/battle/screen/RkBattleScene.h"
#include "Classes/battle/screen/RkWidgetBattleList.h"
#include "Classes/battle/screen/RkWidgetBattleMap.h"
#include "Classes/battle/screen/RkWidgetSoldierFightingList.h"
#include "Classes/data/RkBattleData.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkPvpBattleData.h"
#include "Classes/data/RkUserBattle.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserStateBase.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkQuickShop.h"
#include "Classes/framework/RkViewWaiting.h"
#include "engine/Log.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"

namespace {

void gameEvent(const char* id) {
    RkJniHelper::getHelper()->GameEvent(id, "click:1");
}

bool tapped(engine::ui::TouchEventType type) {
    return type == engine::ui::TouchEventType::Ended;
}

}  // namespace

RkViewBattle* RkViewBattle::create() {
    return engine::createWithInit<RkViewBattle>();
}

// The mode and the map id are set before the view is handed back, because onAfterLoadJsonWithUI
// reads both to choose the map, the selected button and the opening page. Values set after loading
// would not change that choice.
void RkViewBattle::registerWithHome() {
    RkMainUIOpeners::setBattleChoiceCreator([](int battleKind, int mapId) -> RkViewBase* {
        RkViewBattle* view = RkViewBattle::create();
        if (!view) return nullptr;
        RkUserData::getRkUserData()->battleMode.set(battleKind);
        view->pvpMapId.set(mapId);
        return view;
    });
}

RkViewBattle::RkViewBattle() {
    setJsonName("LayerViewBattle.csb");
    setUIName("Battle");
    _reply.subscribe(this, &RkViewBattle::onNetCallEvent, "battle choice");
}

RkViewBattle::~RkViewBattle() {
    releaseTroopLists();
}

void RkViewBattle::cleanup() {
    _reply.drop();
    RkViewBase::cleanup();
}

// Gives back the reference that loadSelectSoldierData retained for each grid, after taking the
// grid off its parent. The loop variable is a reference to the array slot, so the slot itself
// becomes null; a second call, such as the destructor's after resetLineUp, finds nothing to
// release.
void RkViewBattle::releaseTroopLists() {
    for (RkWidgetSoldierFightingList*& list : _troopLists) {
        if (!list) continue;
        if (list->parent()) list->removeFromParent(true);
        list->release();
        list = nullptr;
    }
}

void RkViewBattle::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkViewBase::onAfterLoadJsonWithUI(root);
    bindEvent();
    RkUserData* user = RkUserData::getRkUserData();
    RkBattleItem* pvpRow = nullptr;
    int index = 0;
    const bool pvp = pvpMapId.get() >= 1;
    if (pvp) {
        const auto& maps = RkPvpBattleData::getRkPvpBattleData()->getMaps().getRows();
        // The index starts one past the last row and stays there when no id matches: with three
        // maps and an unknown id it is 3 and pvpRow stays null.
        index = static_cast<int>(maps.size());
        for (size_t i = 0; i < maps.size(); ++i) {
            if (maps[i]->lock_id.get() == pvpMapId.get()) {
                pvpRow = maps[i];
                index = static_cast<int>(i);
                break;
            }
        }
        user->battleMode.set(1);
    } else if (user->battleMode.get() == 1) {
        RkUserStateBase* step = user->induction.getById(18);
        // The start index is built from two separate conditions and runs from 0 to 2. With the
        // step done and both 13002 and 13003 unlocked it is 1 + 1 = 2; with only 13003 unlocked it
        // is 0 + 1 = 1.
        index = (step && step->state.get() != 0 && user->isUnlock(13002)) ? 1 : 0;
        if (user->isUnlock(13003)) ++index;
    } else if (user->battleMode.get() == 2) {
        // Both fields change together. When the map page opens, onNavOpenView passes _tabKind to
        // setBattleType, which returns early on an equal type; were they to differ, the map would
        // be loaded again with index 0 and the index worked out here would be lost.
        _mapType = 1;
        _tabKind = 1;
        index = (user->isUnlock(13011) ? 1 : 0) + (user->isUnlock(13012) ? 1 : 0);
    }
    // The map is loaded for a PVP fight too, and before openSelectNav, so that onNavOpenView has a
    // map whose clicks it can switch off.
    loadMap(_mapType, index);
    // The opening's input lock is the base view's own and ends with its clip.
    if (!pvp) return;
    if (!pvpRow) {
        // Nothing to fight on: the troop page would read a missing level.
        engine::log("battle choice: no PVP map with id %d", pvpMapId.get());
        RkScreenReply::showNotice("MSG_BATTLE_NOT_OPEN", true);
        return;
    }
    openSelectNav(pvpRow);
}

// Binds every button through one table of member pointers. Calling a virtual member through such a
// pointer still reaches an override in a subclass. The handler is copied into the lambda by value
// because the table is gone once this method returns.
void RkViewBattle::bindEvent() {
    const struct {
        const char* name;
        void (RkViewBattle::*handler)(engine::Ref*, engine::ui::TouchEventType);
    } buttons[] = {
        {"btnBattle", &RkViewBattle::onClickBattleEvent},
        {"btnInstance", &RkViewBattle::onClickInstanceEvent},
        {"btnArmyCamp", &RkViewBattle::onClickArmyCampDeptEvent},
        {"btnSuper", &RkViewBattle::onClickSuperDeptEvent},
        {"btnHeavy", &RkViewBattle::onClickHeavyDeptEvent},
        {"btnStartFighting", &RkViewBattle::onClickStartFightingEvent},
    };
    for (const auto& button : buttons) {
        auto handler = button.handler;
        // A missing button is logged by the lookup.
        bindButton(button.name,
                   [this, handler](engine::Ref* sender, engine::ui::TouchEventType type) {
                       (this->*handler)(sender, type);
                   });
    }
    setCurrButton(findWidget<engine::ui::Button>("btnBattle"));
}

// Asking for the type already shown does nothing, so coming back to the same tab keeps the map and
// its selected button. A real change with reload set starts at the first button.
void RkViewBattle::setBattleType(int type, bool reload) {
    if (type == _mapType) return;
    _mapType = type;
    if (reload) loadMap(type, 0);
}

// Replaces the map widget. The old pointer is cleared before the new widget is made, so a failed
// create or a missing "panLeft" leaves _battleMap null, which the other methods test for, and not
// pointing at a removed node.
void RkViewBattle::loadMap(int type, int index) {
    if (_battleMap) {
        _battleMap->removeFromParent(true);
        _battleMap = nullptr;
    }
    RkWidgetBattleMap* map = RkWidgetBattleMap::create();
    if (!map) return;
    map->setBattleType(type);
    map->loadJsonWithUI();
    map->getClickEventSource().addEvent(this, &RkViewBattle::onClickBattleMapBtnEvent);
    engine::Node* left = findInChildByName("panLeft");
    if (!left) return;
    left->addChild(map);
    _battleMap = map;
    // Selecting comes last: the listener is attached and _battleMap is set by then, so a click
    // event raised by the selection would already reach this view.
    map->setSelectButton(index);
}

// In a PVP fight the battle is fixed by the map id, so group clicks are ignored. The cast gives
// null for an event carrying another type of value, and that is ignored as well.
void RkViewBattle::onClickBattleMapBtnEvent(engine::Ref* event) {
    if (pvpMapId.get() >= 1) return;
    auto* name = dynamic_cast<RkAutoDataEvent<RkStringStruct>*>(event);
    if (name) loadBattle(name->getValue().text);
}

// Shows a group's title and battles. Mode 2 looks the name up among the instances, any other mode
// among the campaign battles. An unknown name blanks the title and is logged, but the list is
// still asked to load it. The list widget is made on the first call and reused, so its start event
// is subscribed to once and one tap is handled once.
void RkViewBattle::loadBattle(const std::string& groupName) {
    RkUserData* user = RkUserData::getRkUserData();
    user->currBattleGroupName.set(RkStringStruct(groupName));
    RkBattleData* table = RkBattleData::getRkBattleData();
    const int kind = user->battleMode.get();
    RkBattleGroupTemplate* group = kind == 2 ? table->getInstances().getByName(groupName)
                                             : table->getBattles().getByName(groupName);
    auto* year = findWidget<engine::ui::BitmapText>("bmFontBattleYear");
    if (year) year->setString(group ? group->title.getString() : std::string());
    if (!group) engine::log("battle choice: no battle group %s", groupName.c_str());
    if (!_battleList) {
        _battleList = RkWidgetBattleList::create();
        if (!_battleList) return;
        _battleList->loadJsonWithUI();
        _battleList->getStartEventSource().addEvent(this, &RkViewBattle::onClickBattleStartEvent);
        if (engine::Node* right = findInChildByName("panRight")) right->addChild(_battleList);
    }
    _battleList->loadBattle(groupName, kind);
}

void RkViewBattle::onClickBattleStartEvent(engine::Ref* event) {
    auto* picked = dynamic_cast<RkAutoDataEvent<RkBattleItem*>*>(event);
    RkBattleItem* row = picked ? picked->getValue() : nullptr;
    if (!row) return;
    _selectedBattle = row;
    RkUserData* user = RkUserData::getRkUserData();
    // The unlock check comes before the instance count, so a locked instance reports that it is
    // not open, whatever its remaining count. The count matters in mode 2 alone.
    if (!user->isUnlock(row->lock_id.get())) {
        RkScreenReply::showNotice("MSG_BATTLE_NOT_OPEN", true);
        return;
    }
    if (user->battleMode.get() == 2 &&
        user->getBattleInstance(row->name.getString())->getRemainCount() <= 0) {
        RkScreenReply::showNotice("MSG_BATTLE_INSTANCE_NOT_COUNT", true);
        return;
    }
    // Set before navPage so that onNavOpenView takes the troop branch when the page opens.
    _pageState = 1;
    navPage(kTroopPage, false);
    user->currBattleName.set(RkStringStruct(row->name.getString()));
}

// Opens the troop page directly, setting the view type and calling onNavOpenView itself. The row
// is stored first because updateConsumeInfo leaves the labels alone when no battle is selected.
void RkViewBattle::openSelectNav(RkBattleItem* row) {
    _selectedBattle = row;
    _pageState = 1;
    viewType.set(kTroopPage);
    onNavOpenView();
}

void RkViewBattle::onNavOpenView() {
    if (_pageState == 0) {
        setBattleType(_tabKind, true);
    } else {
        // The reset must come first: it releases the grids and zeroes the totals. switchTroopList
        // then makes the squad grid afresh, and updateConsumeInfo shows the cost of an empty
        // line-up. In another order the new grid would be released at once or old totals shown.
        resetLineUp();
        switchTroopList(0, findWidget<engine::ui::Button>("btnArmyCamp"));
        updateConsumeInfo();
        if (_battleMap) _battleMap->clicksEnabled.set(false);
    }
    RkViewBase::onNavOpenView();
}

// ---- tabs ----

void RkViewBattle::onClickBattleEvent(engine::Ref* sender, engine::ui::TouchEventType type) {
    choiceTab(sender, type, "button_100033", 0);
}

void RkViewBattle::onClickInstanceEvent(engine::Ref* sender, engine::ui::TouchEventType type) {
    choiceTab(sender, type, "button_100034", 1);
}

void RkViewBattle::choiceTab(engine::Ref* sender, engine::ui::TouchEventType type,
                             const char* eventId, int tab) {
    if (!tapped(type)) return;
    RkUtility::playEffect("button", false);
    if (dialogOpen.get()) return;
    gameEvent(eventId);
    // onNavOpenView reads both fields, so they are set before the page change.
    _pageState = 0;
    _tabKind = tab;
    navPage(tab == 0 ? kCampaignPage : kInstancePage, false);
    setCurrButton(dynamic_cast<engine::ui::Button*>(sender));
    // Tabs count from 0 and modes from 1: the campaign tab 0 gives mode 1, the instance tab 1
    // gives mode 2.
    RkUserData::getRkUserData()->battleMode.set(tab + 1);
}

void RkViewBattle::onClickArmyCampDeptEvent(engine::Ref* sender, engine::ui::TouchEventType type) {
    // The squads' tab still answers while a dialog is open; only its list
    // stays.
    troopTab(sender, type, "button_100036", 0, true);
}

void RkViewBattle::onClickSuperDeptEvent(engine::Ref* sender, engine::ui::TouchEventType type) {
    troopTab(sender, type, "button_100037", 1, false);
}

void RkViewBattle::onClickHeavyDeptEvent(engine::Ref* sender, engine::ui::TouchEventType type) {
    troopTab(sender, type, "button_100038", 2, false);
}

void RkViewBattle::troopTab(engine::Ref* sender, engine::ui::TouchEventType type,
                            const char* eventId, int kind, bool underDialog) {
    if (!tapped(type)) return;
    RkUtility::playEffect("button", false);
    if (dialogOpen.get() && !underDialog) return;
    gameEvent(eventId);
    // The dialog is tested again because underDialog lets a tap past the first test. Such a tap
    // still plays the gear and sends its event, but leaves the grid and the highlighted button as
    // they are.
    if (!dialogOpen.get()) switchTroopList(kind, dynamic_cast<engine::ui::Button*>(sender));
    playAction("play_gear");
    RkUtility::playEffect("menu", false);
}

void RkViewBattle::switchTroopList(int kind, engine::ui::Button* button) {
    _troopKind = kind;
    loadSelectSoldierData(true);
    setCurrButton(button);
}

// Puts the grid of the current troop kind into the container, making it on first use. Grids share
// one tag, so whichever was shown before is found and taken out first. The other grids stay
// cached, and their cards keep their picks while the player moves between tabs.
void RkViewBattle::loadSelectSoldierData(bool runTutorial) {
    engine::Node* container = findInChildByName("panListContainer");
    if (!container) return;
    if (container->childByTag(kListTag)) container->removeChildByTag(kListTag);
    RkWidgetSoldierFightingList*& list = _troopLists[_troopKind];
    if (!list) {
        list = RkWidgetSoldierFightingList::create();
        if (!list) return;
        // The view's own reference keeps the grid alive while another tab's grid takes its place
        // in the container; releaseTroopLists gives it back.
        list->retain();
        list->loadJsonWithUI();
        if (_troopKind == 0) list->loadArmyCampDeptSoldierData();
        if (_troopKind == 1) list->loadSuperDeptSoldierData();
        if (_troopKind == 2) list->loadHeavyDeptSoldierData();
        list->getSelectEventSource().addEvent(this, &RkViewBattle::onSelectedSoldierItemEvent);
    }
    list->setTag(kListTag);
    container->addChild(list);
    for (const char* head : {"imgSoldierHead", "imgFactoryHead"}) {
        if (engine::Node* image = findInChildByName(head)) image->setVisible(false);
    }
    if (runTutorial) checkIndcutions(false);
}

// ---- start ----

void RkViewBattle::onClickStartFightingEvent(engine::Ref* /*sender*/,
                                             engine::ui::TouchEventType type) {
    if (!tapped(type)) return;
    RkUtility::playEffect("button", false);
    if (dialogOpen.get()) return;
    if (pvpMapId.get() >= 1) {
        if (_canSend && _selectedBattle) startPVPBattle();
        return;
    }
    startBattle();
}

void RkViewBattle::startPVPBattle() {
    // One battle per tap: the scene change takes a while to replace this
    // view, and a second tap meanwhile would make a second battle.
    _canSend = false;
    RkUserData* user = RkUserData::getRkUserData();
    user->isPVP.set(true);
    user->currBattleGroupName.set(RkStringStruct(""));
    user->currBattleName.set(RkStringStruct(""));
    RkGameSceneBase::changeScene(RkBattleScene::create());
}

// Checks the people first, then both resources before giving up, so that the quick shop gets every
// shortage at once. The need is the picks plus the level's own charge: with 50 ammo picked and 30
// charged by the level, 80 in stock passes and 79 fails. _canSend is tested last, so the notices
// still appear while a request is pending.
void RkViewBattle::startBattle() {
    RkUserData* user = RkUserData::getRkUserData();
    user->isPVP.set(false);
    RkBattleItem* row = _selectedBattle;
    if (!row) return;
    if (_people < row->min_peoples.get()) {
        RkScreenReply::showNotice("MSG_BATTLE_PEOPLES_INSUFFICIENT", true);
        return;
    }
    std::vector<int> missing;
    if (user->curr_ammos.get() < _ammos + row->ammos.get()) {
        missing.push_back(2);
        RkScreenReply::showNotice("MSG_BATTLE_AMMO_INSUFFICIENT", true);
    }
    if (user->curr_oil.get() < _oil + row->oil.get()) {
        missing.push_back(1);
        RkScreenReply::showNotice("MSG_BATTLE_OIL_INSUFFICIENT", true);
    }
    if (!missing.empty()) {
        RkQuickShop::show(missing);
        return;
    }
    if (!_canSend) return;
    // Closed before sending; a send that fails or a refused reply opens it again.
    _canSend = false;
    netEnterBattle();
}

// Needs a selected battle, which startBattle has checked. Squads and heroes travel as joined name
// strings, tanks as an array of name and count pairs.
void RkViewBattle::netEnterBattle() {
    RkUserData* user = RkUserData::getRkUserData();
    RkJsonData json;
    json.add("battle_group", _selectedBattle->groupName.get().text);
    json.add("battle_name", _selectedBattle->name.getString());
    json.add("battle_type", user->battleMode.get() == 1 ? "battles" : "instances");
    json.add("soldiers", getSelectSoldiers());
    json.add("supers", getSelectSupers());
    RkJsonData tanks(RkJsonData::Array);
    tanks.name = "tanks";
    for (const auto& tank : _tanks) {
        RkJsonData item;
        item.add("name", tank.first);
        item.add("count", tank.second);
        tanks.add(item);
    }
    json.add(tanks);
    // An empty result means that nothing was sent and no reply will come, so the button is opened
    // again and no waiting view is shown.
    if (RkNetWorkScene::sendGameMessage(json, kEnterBattleType).empty()) {
        _canSend = true;
        return;
    }
    RkViewWaiting::showWaiting();
}

void RkViewBattle::onNetCallEvent(engine::Ref* event) {
    const rapidjson::Document* reply = RkNetWorkScene::getReply(event);
    // Other messages' replies arrive here too. They must leave before _canSend is touched, or an
    // unrelated reply would allow a second request while the first is still pending.
    if (!reply || RkNetWorkScene::getReplyType(*reply) != kEnterBattleType) return;
    rapidjson::Document value;
    if (!RkScreenReply::readOwnReply(event, {kEnterBattleType}, value)) {
        // Refused (its "msg" shown) or unreadable: the player may try again.
        _canSend = true;
        return;
    }
    onNetCallEnterBattleEvent(value);
}

// _canSend stays false because the scene is about to be replaced. The stocks are taken from the
// reply, and a member that is missing or not an integer keeps the current value: "ammos" as 120
// sets 120, as a string it changes nothing.
void RkViewBattle::onNetCallEnterBattleEvent(const rapidjson::Value& value) {
    _canSend = false;
    RkUserData* user = RkUserData::getRkUserData();
    auto number = [&value](const char* key, int fallback) {
        auto member = value.FindMember(key);
        return member != value.MemberEnd() && member->value.IsInt() ? member->value.GetInt()
                                                                    : fallback;
    };
    user->curr_ammos.set(number("ammos", user->curr_ammos.get()));
    user->curr_oil.set(number("oil", user->curr_oil.get()));
    if (user->battleMode.get() == 2 && _selectedBattle) {
        RkUserBattleInstance* record = user->getBattleInstance(_selectedBattle->name.getString());
        // The reply is not read for the instance's count, so the local record is raised by one
        // here.
        if (record) record->count.set(record->count.get() + 1);
    }
    gameEvent("button_100035");
    RkGameSceneBase::changeScene(RkBattleScene::create());
}

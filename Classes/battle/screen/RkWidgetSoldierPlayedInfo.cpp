/*
 * Runs the battle's control panel: it lists the line-up, tracks which entry is selected and shows
 * the texts the battle world publishes. Loading the layout finds the lists, binds the buttons,
 * fills the line-up and taps its first entry. A tap, by finger or from code, ends in
 * onClickSoliderItemEvent, which replaces the current entry, unit, tank and squad together and
 * picks the view for a deployed or a waiting unit. The clock and kill count arrive as world
 * events, whose handles are kept so that they can be removed.
 */
#include "Classes/battle/screen/RkWidgetSoldierPlayedInfo.h"

#include <algorithm>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/screen/RkWidgetPeopleHPLoadingbar.h"
#include "Classes/battle/screen/RkWidgetSoldierPlayedItem.h"
#include "Classes/battle/screen/RkWidgetWinConditionItem.h"
#include "Classes/battle/skill/RkBattleSkillBase.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkNumberTemplate.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserSoldierFighting.h"
#include "Classes/data/RkUserTank.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "engine/Log.h"
#include "engine/Timeline.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"

namespace {
// Not an owner: the constructor sets it and the destructor clears it.
RkWidgetSoldierPlayedInfo* sCurrPlayedInfo = nullptr;
}  // namespace

RkWidgetSoldierPlayedInfo* RkWidgetSoldierPlayedInfo::create() {
    return engine::createWithInit<RkWidgetSoldierPlayedInfo>();
}

// Registers the panel twice, as the live panel here and as the current win condition board,
// because the two are looked up separately.
RkWidgetSoldierPlayedInfo::RkWidgetSoldierPlayedInfo() {
    setJsonName("LayerWidgetFightingSoldierDataUI.csb");
    setUIName("WidgetSoldierPlayedInfo");
    sCurrPlayedInfo = this;
    setCurrPlayedInfo(this);
}

RkWidgetSoldierPlayedInfo::~RkWidgetSoldierPlayedInfo() {
    removeDataEvent();
    clearHPBars();
    // Both registrations are cleared only while they still name this panel. If a new panel was
    // constructed before this one is deleted, the new one stays registered.
    if (sCurrPlayedInfo == this) sCurrPlayedInfo = nullptr;
    // The qualified name is needed because this class has a getCurrPlayedInfo of its own that
    // hides the board's.
    if (RkWinConditionBoard::getCurrPlayedInfo() == this) setCurrPlayedInfo(nullptr);
}

// The static is made on first use, so a creator can be set before any panel exists. It is returned
// by reference because the setter assigns through it, and it is an empty function until then.
std::function<RkUILayout*()>& RkWidgetSoldierPlayedInfo::pausePanelCreator() {
    static std::function<RkUILayout*()> creator;
    return creator;
}

RkWidgetSoldierPlayedInfo* RkWidgetSoldierPlayedInfo::getCurrPlayedInfo() {
    return sCurrPlayedInfo;
}

void RkWidgetSoldierPlayedInfo::setPausePanelCreator(std::function<RkUILayout*()> creator) {
    pausePanelCreator() = std::move(creator);
}

RkBattleWorld* RkWidgetSoldierPlayedInfo::world() const {
    return RkBattleWorld::getCurrWorld();
}

void RkWidgetSoldierPlayedInfo::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    _soldierList = findWidget<engine::ui::ListView>("lstSoldier");
    _skillList = findWidget<engine::ui::ListView>("lstSkill");
    _supportList = findWidget<engine::ui::ListView>("lstSkill_2");
    _hpList = findWidget<engine::ui::ListView>("ListView_1");
    _winList = findWidget<engine::ui::ListView>("lstWinCondition");
    _timeline = engine::Timeline::create(getJsonName().getString());
    runAction(_timeline);
    // The rally buttons are bound first: the first entry's tap shows them.
    bindEvent();
    loadFightingSoldier();
    bindDataEvent();
    // Empty texts also hide the icons beside them, so neither shows before there is something to
    // report.
    setCurrSimpleInfo("");
    setCurrFighterCD("");
    showCommonPaySkill();
}

void RkWidgetSoldierPlayedInfo::bindEvent() {
    for (int i = 0; i < kRallyButtons; ++i) {
        // Widget names count from 1 and indexes from 0, so btnPlayed_1 is button 0. The lambda
        // copies i, which is gone by the time of a tap.
        const std::string name = "btnPlayed_" + std::to_string(i + 1);
        _rallyButtons[i] =
            bindButton(name, [this, i](engine::Ref*, engine::ui::TouchEventType type) {
                onClickPlayedPointEvent(i, type);
            });
    }
    bindButton("btnBack",
               [this](engine::Ref*, engine::ui::TouchEventType type) { onClickBackEvent(type); });
    if (engine::ui::Button* support = bindButton(
            "btnSupport",
            [this](engine::Ref*, engine::ui::TouchEventType type) { onClickSupportEvent(type); })) {
        support->setPressedActionEnabled(false);
    }
    RkBattleWorld* w = world();
    RkBattleItem* level = w ? w->getBattleItem() : nullptr;
    const auto* points = level ? &level->rally_point.getRows() : nullptr;
    for (int i = 0; i < kRallyButtons; ++i) {
        // A button is shown only if the level has a rally point for it: with two points, buttons 0
        // and 1 show and 2 and 3 are hidden. Without a world or a level all four are hidden.
        const bool shown = points && static_cast<int>(points->size()) > i;
        if (shown) _rallyPoints[i] = (*points)[i]->getPoint();
        setBtnPlayer(i, shown);
    }
    selectPlayedPointButton(0);
}

void RkWidgetSoldierPlayedInfo::setBtnPlayer(int index, bool visible) {
    // Remembered even when the button is missing from the layout, since showRallyButtons restores
    // visibility from this array.
    _rallyShown[index] = visible;
    engine::ui::Button* button = _rallyButtons[index];
    if (!button) return;
    button->setVisible(visible);
    if (visible) button->setPressedActionEnabled(true);
}

void RkWidgetSoldierPlayedInfo::showRallyButtons() {
    for (int i = 0; i < kRallyButtons; ++i) setBtnPlayer(i, _rallyShown[i]);
}

// Bypasses setBtnPlayer on purpose: that would overwrite _rallyShown, and showRallyButtons could
// no longer tell which buttons the level uses.
void RkWidgetSoldierPlayedInfo::hideRallyButtons() {
    for (engine::ui::Button* button : _rallyButtons) {
        if (button) button->setVisible(false);
    }
}

void RkWidgetSoldierPlayedInfo::selectPlayedPointButton(int index) {
    // The old button is reset before the new one is lit, so choosing the current index again
    // leaves it highlighted.
    if (engine::ui::Button* old = _rallyButtons[_currRally])
        old->setBrightStyle(engine::ui::BrightStyle::Normal);
    _currRally = index;
    if (engine::ui::Button* now = _rallyButtons[_currRally])
        now->setBrightStyle(engine::ui::BrightStyle::Highlight);
}

// Without a world nothing is subscribed and both handles stay null, which removeDataEvent accepts.
void RkWidgetSoldierPlayedInfo::bindDataEvent() {
    RkBattleWorld* w = world();
    if (!w) return;
    _clockEvent = w->countdownText.event.addEvent(
        this, &RkWidgetSoldierPlayedInfo::onBattleCountDownTimeChangeEvent);
    _killEvent =
        w->killText.event.addEvent(this, &RkWidgetSoldierPlayedInfo::onBattleKillEnemyChangeEvent);
}

void RkWidgetSoldierPlayedInfo::removeDataEvent() {
    // The world may already be gone when the HUD goes; it then took its
    // subscriptions with it.
    if (RkBattleWorld* w = world()) {
        if (_clockEvent) w->countdownText.event.removeEvent(_clockEvent);
        if (_killEvent) w->killText.event.removeEvent(_killEvent);
    }
    _clockEvent = nullptr;
    _killEvent = nullptr;
}

void RkWidgetSoldierPlayedInfo::onBattleCountDownTimeChangeEvent(engine::Ref* event) {
    // The new text travels in the event itself; an event of another type is ignored.
    if (auto* data = dynamic_cast<RkAutoDataEvent<RkStringStruct>*>(event))
        setTextByName("txtCountTime", data->getValue().text);
}

void RkWidgetSoldierPlayedInfo::onBattleKillEnemyChangeEvent(engine::Ref* event) {
    if (auto* data = dynamic_cast<RkAutoDataEvent<RkStringStruct>*>(event))
        setTextByName("txtKillCount", data->getValue().text);
}

// Rebuilds the list in a fixed order of heroes, squads, then tanks, so the entry tapped at the end
// is the first hero if there is one.
void RkWidgetSoldierPlayedInfo::loadFightingSoldier() {
    if (!_soldierList) return;
    _soldierList->removeAllItems();
    RkUserData* user = RkUserData::getRkUserData();
    RkUserSoldierFighting* lineUp = user ? user->soldier_fighting.getObject() : nullptr;
    if (!lineUp) return;
    for (RkUserSuper* hero : lineUp->super.getRows()) addItem(hero, nullptr);
    for (RkUserSoldier* squad : lineUp->soldier.getRows()) addItem(squad, nullptr);
    // Counts tanks from 1 in line-up order. The name is set before addItem, which builds the
    // entry's widget name from it.
    int number = 0;
    for (RkUserTank* tank : lineUp->tanks.getRows()) {
        bool ok = false;
        const std::string pattern = RkConfigData::getRkConfigData()->getString("TANK_NAME_FORMAT");
        // The line-up holds copies, so the copy takes its display name.
        tank->name.set(
            RkNumberTemplate::fillText(pattern, {RkUtility::getCNNumber(++number)}, &ok));
        addItem(nullptr, tank);
    }
    // An empty line-up (a PVP start checks no head count) has nothing to
    // select.
    if (_soldierList->itemCount() > 0)
        tapItem(static_cast<RkWidgetSoldierPlayedItem*>(_soldierList->item(0)));
}

// Exactly one of unit and tank must be given: with no unit, the tank is dereferenced for its name
// and id. The list must exist too, which loadFightingSoldier has checked.
RkWidgetSoldierPlayedItem* RkWidgetSoldierPlayedInfo::addItem(RkUserSoldierBase* unit,
                                                              RkUserTank* tank) {
    RkWidgetSoldierPlayedItem* item = RkWidgetSoldierPlayedItem::create();
    // Unit and tank are set before the layout loads, so the entry already knows what it stands for
    // while loading.
    item->setSoldier(unit);
    item->setTank(tank);
    item->loadJsonWithUI();
    item->getClickEvent().addEvent(this, &RkWidgetSoldierPlayedInfo::onClickSoliderItemEvent);
    const std::string name = unit ? unit->name.getString() : tank->name.getString();
    item->setName("widgetSoldier_" + name);
    item->setTempId(unit ? unit->tempId : tank->tempId);
    if (RkBattleWorld* w = world()) w->addTempId(item->getTempId());
    _soldierList->pushBackCustomItem(item);
    return item;
}

// Hands the entry a finished touch, so a selection made by code takes the same path as the
// player's tap. Null is ignored, which lets selectSoldier pass on a failed search.
void RkWidgetSoldierPlayedInfo::tapItem(RkWidgetSoldierPlayedItem* item) {
    if (item) item->onClickEvent(item, engine::ui::TouchEventType::Ended);
}

void RkWidgetSoldierPlayedInfo::selectSoldier(RkBattleSoldier* squad) {
    tapItem(getPlayedItem(squad));
}

// Compares squads by identity, not by name or id. The cast is unchecked, so lstSoldier must hold
// nothing but RkWidgetSoldierPlayedItem widgets.
RkWidgetSoldierPlayedItem* RkWidgetSoldierPlayedInfo::getPlayedItem(RkBattleSoldier* squad) const {
    if (!squad || !_soldierList) return nullptr;
    for (engine::ui::Widget* widget : _soldierList->items()) {
        auto* item = static_cast<RkWidgetSoldierPlayedItem*>(widget);
        if (item->getBattleSoldier() == squad) return item;
    }
    return nullptr;
}

int RkWidgetSoldierPlayedInfo::getCurrSoldierCount() const {
    return _soldierList ? static_cast<int>(_soldierList->itemCount()) : 0;
}

void RkWidgetSoldierPlayedInfo::onClickSoliderItemEvent(engine::Ref* event) {
    auto* data = dynamic_cast<RkAutoDataEvent<RkWidgetSoldierPlayedItem*>*>(event);
    if (!data) return;
    RkWidgetSoldierPlayedItem* entry = data->getValue();
    // Must come before _currSquad changes, because it deals with the skills of the squad selected
    // until now.
    unselectSquadSkills();
    // Deselecting first means a second tap on the same entry still leaves it selected.
    if (_currItem) _currItem->setSelected(false);
    _currItem = entry;
    _currUnit = entry->getSoldier();
    _currTank = entry->getTank();
    entry->setSelected(true);
    _currSquad = entry->getBattleSoldier();
    // No real count is -1, so the next comparison sees a change and redraws, even if the new squad
    // has the same counts as the old one.
    _shownKills = -1;
    _shownHits = -1;
    RkBattleWorld* w = world();
    if (_currSquad) _currSquad->tempId = entry->getTempId();
    // The world is given a squad only once its entry is deployed; selecting a waiting unit clears
    // the world's selection.
    if (w) w->selectedSoldier = entry->isDeployed() ? _currSquad : nullptr;
    // The previous squad's skill buttons go in either case, before the view for the new entry is
    // built.
    if (_skillList) _skillList->removeAllItems();
    // The info views need a squad on the map; an entry that is not deployed, or has no squad, gets
    // the deploy view instead.
    if (entry->isDeployed() && _currSquad) {
        if (_currTank) {
            showTankInfo();
        } else {
            showSoldierInfo();
        }
    } else {
        showPlayedInfo();
    }
    resetCurrSoldierUI();
    checkIndcutions(false);
}

void RkWidgetSoldierPlayedInfo::setCurrFighterCD(const std::string& text) {
    setTextByName("txtFighterCD", text);
    if (engine::Node* icon = findInChildByName("imgIconEnemyPCD")) icon->setVisible(!text.empty());
}

void RkWidgetSoldierPlayedInfo::setCurrSimpleInfo(const std::string& text) {
    setTextByName("txtSimpleInfo", text);
    if (engine::Node* icon = findInChildByName("imgIconKatyusha")) icon->setVisible(!text.empty());
}

void RkWidgetSoldierPlayedInfo::showWinConditions(
    const std::vector<RkBattleResultConditionItem*>& conditions) {
    // These raw pointers name widgets held by the list, so they are dropped before removeAllItems
    // lets those widgets go.
    _winLines.clear();
    if (!_winList) return;
    _winList->removeAllItems();
    for (RkBattleResultConditionItem* condition : conditions) {
        RkWidgetWinConditionItem* line = RkWidgetWinConditionItem::create();
        // The condition is set before loading, so the line has it when its layout is ready.
        line->setCondition(condition);
        line->loadJsonWithUI();
        _winList->pushBackCustomItem(line);
        _winLines.push_back(line);
    }
}

// Matches the condition object itself; one that was not in the last showWinConditions call gives
// null, so callers must check.
RkWinConditionLine* RkWidgetSoldierPlayedInfo::getWinConditionItem(
    RkBattleResultConditionItem* item) {
    for (RkWidgetWinConditionItem* line : _winLines) {
        if (line->getCondition() == item) return line;
    }
    return nullptr;
}

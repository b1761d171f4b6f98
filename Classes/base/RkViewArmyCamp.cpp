/*
 * Runs the army camp view: a grid of squad cards, a panel about the selected squad, the refill of
 * its men, and ways to change its weapon and skills. A card click sets the selected squad, which
 * the panel, the refill and the dialogs all read. A refill is sent to the server and applied
 * locally only when the reply arrives, using the name and cost fraction stored at sending. The
 * study panel slides in and out on the view's timeline, and touch stays locked during each slide.
 */
#include "Classes/base/RkViewArmyCamp.h"

#include <algorithm>
#include <vector>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkDialogEquipWeapon.h"
#include "Classes/base/RkDialogUpgradeSkill.h"
#include "Classes/base/RkMainUI.h"
#include "Classes/base/RkMainUIOpeners.h"
#include "Classes/base/RkUnitDetail.h"
#include "Classes/base/RkWidgetSkillItem.h"
#include "Classes/base/RkWidgetSoldierDeptItem.h"
#include "Classes/base/RkWidgetStudySkill.h"
#include "Classes/data/RkArmamentBase.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkConsumeItem.h"
#include "Classes/data/RkSoldierData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/framework/RkQuickShop.h"
#include "engine/Actions.h"
#include "engine/Timeline.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace {

// The refill's cost list: the "shopping" of the squad's soldier template.
const RkConsumeItem::List* mendCosts(const RkUserSoldier& squad) {
    RkSoldierTemplate* row = RkSoldierData::getRkSoldierData()->getSoldier(squad.title.getString());
    return row ? &row->shopping : nullptr;
}

// Gives the cost of the first item of that type at the given fraction, and 0 for a missing list or
// type, so the caller can print the result as it is.
int scaledCost(const RkConsumeItem::List* costs, int type, float fraction) {
    if (!costs) return 0;
    for (RkConsumeItem* item : costs->getRows()) {
        if (item->type.get() == type) return item->getNum(fraction);
    }
    return 0;
}

// Finds a squad by its whole name in the player's present data, so a reply needs no pointer kept
// from the time of sending; null when the squad is gone.
RkUserSoldier* squadNamed(const std::string& name) {
    for (RkUserSoldier* squad : RkUserData::getRkUserData()->soldier.getRows()) {
        if (squad->name.getString() == name) return squad;
    }
    return nullptr;
}

}  // namespace

RkViewArmyCamp* RkViewArmyCamp::create() {
    return engine::createWithInit<RkViewArmyCamp>();
}

void RkViewArmyCamp::registerWithHome() {
    RkMainUIOpeners::setViewCreator(RkMainUIViewKind::ArmyCamp,
                                    [](bool) -> RkViewBase* { return RkViewArmyCamp::create(); });
}

RkViewArmyCamp::RkViewArmyCamp() {
    setJsonName("LayerViewArmyCamp.csb");
    setUIName("ArmyCamp");
    dialogOpen.set(false);
    buildingType.set(kBuildingKind);
    _reply.subscribe(this, &RkViewArmyCamp::onNetCallEvent, "army camp");
}

// Repeats the steps of cleanup() for a view destroyed without it. Both calls may run twice: the
// first nulls its subscriptions and the second checks its flag.
RkViewArmyCamp::~RkViewArmyCamp() {
    removeDataEvent();
    releaseSlideLock();
}

void RkViewArmyCamp::cleanup() {
    _reply.drop();
    removeDataEvent();
    // A view that goes away in mid-slide would otherwise leave the touch lock behind.
    releaseSlideLock();
    RkViewBase::cleanup();
}

void RkViewArmyCamp::removeDataEvent() {
    // A store ended before the view (a test's teardown) took its sources along.
    if (_user && RkUserData::peekRkUserData() == _user) {
        _user->buildingSoldierLevelChangeEvent.removeEvent(_levelSubscription);
        _user->buildingSoldierStateChangeEvent.removeEvent(_stateSubscription);
    }
    _user = nullptr;
    _levelSubscription = nullptr;
    _stateSubscription = nullptr;
}

void RkViewArmyCamp::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkViewBase::onAfterLoadJsonWithUI(root);
    loadSoldier();
    // Makes the slots even when there is no squad to select, as they are otherwise filled only
    // when a squad's details are shown.
    initSkillItem();
    bindEvent();
    // Remembers the store subscribed to, so that removal can check it is still the current one
    // before using its event sources.
    _user = RkUserData::getRkUserData();
    _levelSubscription = _user->buildingSoldierLevelChangeEvent.addEvent(
        this, &RkViewArmyCamp::onBuildingSoldierLevelChangeEvent);
    _stateSubscription = _user->buildingSoldierStateChangeEvent.addEvent(
        this, &RkViewArmyCamp::onBuildingSoldierStateChangeEvent);
    checkNewInfo();
}

void RkViewArmyCamp::bindEvent() {
    bindButton("btnMendSoldier", [this](engine::Ref*, engine::ui::TouchEventType type) {
        if (type != engine::ui::TouchEventType::Ended) return;
        RkUtility::playEffect("button", false);
        if (dialogOpen.get()) return;
        RkJniHelper::getHelper()->GameEvent("button_100042", "click:1");
        netMendPeople();
    });
    bindButton("btnChangeWeapon", [this](engine::Ref*, engine::ui::TouchEventType type) {
        if (type != engine::ui::TouchEventType::Ended) return;
        RkUtility::playEffect("button", false);
        // The dialog needs a squad to equip, so nothing opens while the selection is empty.
        if (dialogOpen.get() || !selectedSoldier.get()) return;
        if (!RkUserData::getRkUserData()->isUnLockBuild(kWeaponsKind)) {
            RkUnitDetail::showBuildingLock(kWeaponsKind);
            return;
        }
        RkJniHelper::getHelper()->GameEvent("button_100005", "click:1");
        // openFor can return null, so the equip event is subscribed to only when a dialog was
        // opened.
        if (RkDialogEquipWeapon* dialog = RkDialogEquipWeapon::openFor(selectedSoldier.get(), this))
            dialog->getEquipEventSource().addEvent(this, &RkViewArmyCamp::onEquipWeaponEvent);
    });
    engine::ui::Button* squads =
        bindButton("btnSoldier", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
            if (type != engine::ui::TouchEventType::Ended) return;
            RkUtility::playEffect("button", false);
            if (dialogOpen.get()) return;
            navPage(static_cast<RkViewBaseType>(6), false);
            setCurrButton(dynamic_cast<engine::ui::Button*>(sender));
        });
    if (squads) setCurrButton(squads);
    bindButton("btnBuildingUpgrade", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickLookBuilding(sender, type);
    });
}

void RkViewArmyCamp::checkNewInfo() {
    RkUserData* user = RkUserData::getRkUserData();
    if (engine::Node* mark = findInChildByName("imgBuildingUpgradeNewInfoMark"))
        mark->setVisible(user->isCanUpgradeBuilding(kBuildingKind));
    if (engine::Node* mark = findInChildByName("imgMendSoldierNewInfoMark"))
        mark->setVisible(user->hasSoldierNotFullPeople());
}

void RkViewArmyCamp::onBuildingSoldierLevelChangeEvent(engine::Ref* /*event*/) {
    // A level change can alter both the marks and the grid. The rebuild drops the selection,
    // whereas the state handler below refreshes the marks alone.
    checkNewInfo();
    loadSoldier();
}

void RkViewArmyCamp::onBuildingSoldierStateChangeEvent(engine::Ref* /*event*/) {
    checkNewInfo();
}

void RkViewArmyCamp::loadSoldier() {
    // Hidden first and shown again only when there is a squad, so an empty camp shows no details.
    if (engine::Node* panel = findInChildByName("panRightContainer")) panel->setVisible(false);
    auto* grid = findWidget<engine::ui::ScrollView>("svSoldier");
    if (!grid) return;
    // The selection points at a card that is about to go.
    _selectedItem = nullptr;
    selectedSoldier.set(nullptr);
    grid->innerContainer()->removeAllChildren();

    const std::vector<RkUserSoldier*>& squads = RkUserData::getRkUserData()->soldier.getRows();
    const int n = static_cast<int>(squads.size());
    const int cells = RkUtility::getScrollViewFullCount(n, kMinCells, kColumns);
    const int rows = (cells + kColumns - 1) / kColumns;
    const float height =
        std::max(rows * kCellHeight + (rows - 1) * kRowGap, grid->contentSize().height);
    grid->setInnerContainerSize(engine::Size(grid->innerContainerSize().width, height));
    RkWidgetSoldierDeptItem* first = nullptr;
    for (int i = 0; i < cells; ++i) {
        RkWidgetSoldierDeptItem* card = RkWidgetSoldierDeptItem::create();
        // Cells past the last squad get a card without a soldier, a name or a click handler; they
        // only fill up the grid. With 4 squads and 6 cells, cards 4 and 5 are such fillers.
        if (i < n) {
            card->soldier.set(squads[i]);
            card->getClickEventSource().addEvent(this, &RkViewArmyCamp::onClickSoldilerItemEvent);
            card->setName("widgetSoldier_" + squads[i]->title.getString());
            if (!first) first = card;
        }
        card->loadJsonWithUI();
        const int row = i / kColumns;
        // y counts upwards from the bottom of the container, so row 0 lies one cell height below
        // its top and each further row one cell and one gap lower.
        card->setPosition(engine::Vec2((i % kColumns) * kCellWidth,
                                       height - (row + 1) * kCellHeight - row * kRowGap));
        grid->innerContainer()->addChild(card);
    }
    if (first) {
        if (engine::Node* panel = findInChildByName("panRightContainer")) panel->setVisible(true);
        first->onCallEvent();
    }
}

void RkViewArmyCamp::onClickSoldilerItemEvent(engine::Ref* event) {
    if (dialogOpen.get()) return;
    auto* click = dynamic_cast<RkAutoDataEvent<RkWidgetSoldierDeptItem*>*>(event);
    RkWidgetSoldierDeptItem* card = click ? click->getValue() : nullptr;
    // A filler card has no soldier and cannot be selected.
    if (!card || !card->soldier.get()) return;
    // The old card is unmarked before the new one is marked, so clicking the selected card again
    // leaves it marked.
    if (_selectedItem) _selectedItem->setSelected(false);
    _selectedItem = card;
    card->setSelected(true);
    // Must be set before the details are shown: the refill costs and the skill slots read the
    // selection, not the squad passed in.
    selectedSoldier.set(card->soldier.get());
    showSoldierInfo(card->soldier.get());
    checkIndcutions(false);
}

void RkViewArmyCamp::showSoldierInfo(RkUserSoldier* squad) {
    if (!squad) return;
    RkConfigData* config = RkConfigData::getRkConfigData();
    if (auto* kind = findWidget<engine::ui::BitmapText>("bmFontSoldierType"))
        kind->setString(config->getSoldierTypeString(squad->type.get()));
    if (auto* name = findWidget<engine::ui::BitmapText>("bmFontSoldierName"))
        name->setString(squad->name.getString());
    _levelBox.reload(findInChildByName("nodeAttSoldierLevel"), squad->level.get());
    // The weight badge is reloaded only when the squad's weapon has a row; without one the weapon
    // part of the panel keeps its content.
    if (RkWeaponTemplate* weapon = RkUnitDetail::showWeapon(*this, *squad, _rangeBox, _attBox))
        _weightBox.reload(findInChildByName("nodeWeight"), weapon->getWeightLevel());
    updateMendConsome();
    initSkillItem();
    RkUnitDetail::showNumbers(*this, {{"txtFightExpendPeople", squad->peoples.get()},
                                      {"txtFightExpendAmmo", squad->ammos.get()},
                                      {"txtFightExpendOil", squad->oil.get()}});
}

// The share of men missing, which scales the refill's costs: 75 of 100 men give 1 - 0.75 = 0.25. A
// maximum of 0 or less gives 0 and avoids the division.
float RkViewArmyCamp::mendFraction(const RkUserSoldier& squad) {
    const int full = squad.peoples_max.get();
    if (full <= 0) return 0.f;
    return 1.f - static_cast<float>(squad.curr_peoples.get()) / static_cast<float>(full);
}

void RkViewArmyCamp::updateMendConsome() {
    RkUserSoldier* squad = selectedSoldier.get();
    if (!squad) return;
    RkConfigData* config = RkConfigData::getRkConfigData();
    const bool full = squad->curr_peoples.get() >= squad->peoples_max.get();
    if (auto* count = findWidget<engine::ui::BitmapText>("bmFontPeopleCount"))
        count->setString(RkString::FormatString(
            "%d/%d(%s)", squad->curr_peoples.get(), squad->peoples_max.get(),
            config->getString(full ? "ALL_SOLDIER" : "NOT_ALL_SOLDIER").c_str()));
    if (engine::Node* button = findInChildByName("btnMendSoldier")) {
        // The old blink is stopped before visibility is set, so repeated refreshes do not pile up
        // blinks and a full squad's button is not left blinking.
        button->stopAllActions();
        button->setVisible(!full);
        if (!full) button->runAction(engine::BlinkAction::create(1.2f, 6));
    }
    // A full squad gets no cost list, which makes each cost text show 0.
    const RkConsumeItem::List* costs = full ? nullptr : mendCosts(*squad);
    const float fraction = mendFraction(*squad);
    const std::pair<const char*, int> shown[] = {
        {"txtMendExpendAmmo", 2}, {"txtMendExpendPeople", 13}, {"txtMendExpendOil", 1}};
    for (const auto& entry : shown) {
        if (auto* text = findWidget<engine::ui::Text>(entry.first))
            text->setString(std::to_string(scaledCost(costs, entry.second, fraction)));
    }
}

// Checks the selected squad and its costs, then sends the refill or reports the shortfall. Nothing
// is deducted here; that waits for the reply in mendSoldier().
void RkViewArmyCamp::netMendPeople() {
    RkUserSoldier* squad = selectedSoldier.get();
    if (!squad || squad->curr_peoples.get() >= squad->peoples_max.get()) return;
    const RkConsumeItem::List* costs = mendCosts(*squad);
    const float fraction = mendFraction(*squad);
    std::vector<int> missing;
    // A squad without a cost list is sent without a check. Otherwise the same fraction is used for
    // the check and stored for the later deduction, so both work with the same amounts.
    if (!costs || RkConsumeItem::canConsumeAll(*costs, missing, fraction)) {
        _mendFraction = fraction;
        netMendPeople(squad->name.getString());
        return;
    }
    showMendShortfall(missing);
}

void RkViewArmyCamp::showMendShortfall(const std::vector<int>& missing) {
    RkQuickShop::show(missing);
    RkScreenReply::showNotice("MENT_SOIDIER_ERROR", true);
}

void RkViewArmyCamp::netMendPeople(const std::string& name) {
    RkJsonData json;
    json.add("name", name);
    // An empty result ends the call before the name is stored, so only a message that was sent
    // sets the squad to refill.
    if (RkNetWorkScene::sendGameMessageAndWait(json, kMendType).empty()) return;
    _mendName = name;
}

void RkViewArmyCamp::onNetCallEvent(engine::Ref* event) {
    rapidjson::Document value;
    // Only a reply of the refill type that readOwnReply accepts goes on; other events are dropped
    // here.
    if (!RkScreenReply::readOwnReply(event, {kMendType}, value)) return;
    onNetCallMendPeopleEvent(value);
}

void RkViewArmyCamp::onNetCallMendPeopleEvent(const rapidjson::Value& /*value*/) {
    mendSoldier();
}

void RkViewArmyCamp::mendSoldier() {
    // The squad that was sent, whatever is selected now, at the costs the
    // server charged.
    RkUserSoldier* squad = squadNamed(_mendName);
    _mendName.clear();
    // The squad may have gone or been filled since the sending; then nothing is charged. This also
    // keeps a second reply for the same squad from charging twice, as the first one fills it.
    if (!squad || squad->curr_peoples.get() >= squad->peoples_max.get()) return;
    if (const RkConsumeItem::List* costs = mendCosts(*squad))
        RkConsumeItem::consumeAll(*costs, _mendFraction);
    squad->curr_peoples.set(squad->peoples_max.get());
    // The selection may have moved during the wait, so the panel and the card are refreshed only
    // when they still show the refilled squad.
    if (squad == selectedSoldier.get()) updateMendConsome();
    if (_selectedItem && _selectedItem->soldier.get() == squad) _selectedItem->updateInfos();
    checkNewInfo();
    if (RkMainUI* home = RkMainUI::getCurrMainUI()) home->checkNewInfoForBuilding();
    checkIndcutions(false);
}

void RkViewArmyCamp::initSkillItem() {
    // The handler is added only to newly made slots, so the later calls at each selection do not
    // register it again.
    RkUnitDetail::fillSkillSlots(*this, selectedSoldier.get(), [this](RkWidgetSkillItem* slot) {
        slot->getClickEventSource().addEvent(this, &RkViewArmyCamp::onClickSkillItemEvent);
    });
}

void RkViewArmyCamp::onClickSkillItemEvent(engine::Ref* event) {
    if (dialogOpen.get()) return;
    // A locked staff building blocks both studying and upgrading, so this comes before the choice
    // between them.
    if (!RkUserData::getRkUserData()->isUnLockBuild(kStaffKind)) {
        RkUnitDetail::showBuildingLock(kStaffKind);
        return;
    }
    RkJniHelper::getHelper()->GameEvent("button_100006", "click:1");
    auto* click = dynamic_cast<RkAutoDataEvent<RkWidgetSkillItem*>*>(event);
    RkWidgetSkillItem* slot = click ? click->getValue() : nullptr;
    if (!slot || !selectedSoldier.get()) return;
    // Remembered because the reset and study events that follow do not say which slot they
    // concern.
    _clickedSkill = slot;
    if (!slot->getSkillTemplate()) {
        showStudySkillForm();
        return;
    }
    RkDialogUpgradeSkill* dialog = RkDialogUpgradeSkill::create();
    // Unit and skill are set before loading, so the dialog's load can already read them.
    dialog->unit.set(selectedSoldier.get());
    dialog->skill.set(slot->getSkillTemplate());
    dialog->loadJsonWithUI();
    dialog->getResetDoneEventSource().addEvent(this, &RkViewArmyCamp::onResetSkillEvent);
    RkDialogBase::showDialog(dialog, this);
}

void RkViewArmyCamp::onResetSkillEvent(engine::Ref* /*event*/) {
    // Empties only the slot display; a later click on it then leads to the study panel instead of
    // the upgrade dialog.
    if (_clickedSkill) _clickedSkill->setSkillTemplate(nullptr);
}

void RkViewArmyCamp::showStudySkillForm() {
    // Refuses a second panel while one is open or still sliding, so panBottom holds one study
    // panel at a time.
    if (_studyOpen || _slideLockHeld) return;
    engine::Node* bottom = findInChildByName("panBottom");
    if (!bottom) return;
    RkWidgetStudySkill* panel = RkWidgetStudySkill::create();
    panel->unit.set(selectedSoldier.get());
    panel->loadJsonWithUI();
    panel->loadSkill();
    panel->getStudyDoneEventSource().addEvent(this, &RkViewArmyCamp::onStudySkillEvent);
    bottom->addChild(panel);
    openStudySkillView();
}

void RkViewArmyCamp::openStudySkillView() {
    // The flags and the lock are set before the clip starts, because a missing clip can end at
    // once and run the callback within the call; set afterwards, they would leave touch locked for
    // good.
    _studyOpen = true;
    _slideLockHeld = true;
    lockTouch(false);
    engine::Timeline::playOnceThen(getTimeline(), getActionName(4), [this] {
        if (getTimeline()) getTimeline()->clearLastFrameCallback();
        releaseSlideLock();
        checkIndcutions(true);
    });
}

void RkViewArmyCamp::closeStudySkillView() {
    // A close during either slide is ignored, so the two clips never overlap and the lock is taken
    // once.
    if (!_studyOpen || _slideLockHeld) return;
    _slideLockHeld = true;
    lockTouch(false);
    engine::Timeline::playOnceThen(getTimeline(), getActionName(5), [this] {
        if (getTimeline()) getTimeline()->clearLastFrameCallback();
        if (engine::Node* bottom = findInChildByName("panBottom")) bottom->removeAllChildren();
        // Stays true until the slide has ended, so a further close request meanwhile still goes to
        // the panel and does not close the whole view.
        _studyOpen = false;
        releaseSlideLock();
        checkIndcutions(true);
    });
}

void RkViewArmyCamp::releaseSlideLock() {
    // The flag pairs each unlock with one lock, so calls from the slide's end, cleanup() and the
    // destructor release it once in total.
    if (!_slideLockHeld) return;
    _slideLockHeld = false;
    unlockTouch(0.f);
}

void RkViewArmyCamp::onStudySkillEvent(engine::Ref* event) {
    auto* studied = dynamic_cast<RkAutoDataEvent<RkSkillTemplate*>*>(event);
    if (studied && _clickedSkill) _clickedSkill->setSkillTemplate(studied->getValue());
    // With the panel open this slides the panel out and leaves the view itself standing.
    onCloseView();
}

// Closes in two steps: with the study panel open, the first request closes only the panel and
// returns false; once it is gone, the next one goes to the base class.
bool RkViewArmyCamp::onCloseView() {
    if (_studyOpen) {
        closeStudySkillView();
        return false;
    }
    return RkViewBase::onCloseView();
}

void RkViewArmyCamp::onEquipWeaponEvent(engine::Ref* /*event*/) {
    // Shows the whole panel anew, since the weapon's name, picture and badges come from the
    // squad's data; the card in the grid is refreshed separately.
    showSoldierInfo(selectedSoldier.get());
    if (_selectedItem) _selectedItem->updateInfos();
}

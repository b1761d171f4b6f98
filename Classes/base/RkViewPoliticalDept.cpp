/*
 * Shows the heroes at full HP as a grid of cards with the details of the selected one, and offers
 * taking heroes, levelling up and changing weapons. Each selection runs through selectCard(),
 * which moves the highlight, stores the hero in selectedSuper and fills the panel; the skill list
 * and the weapon change read the hero from there. Two subscriptions on the user data keep the
 * new-info marks current, and a third brings in network replies. The reply subscription ends in
 * cleanup(), the user data ones in the destructor.
 */
#include "Classes/base/RkViewPoliticalDept.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkAssetName.h"
#include "Classes/base/RkDialogEquipWeapon.h"
#include "Classes/base/RkMainUI.h"
#include "Classes/base/RkMainUIOpeners.h"
#include "Classes/base/RkSkillRules.h"
#include "Classes/base/RkWidgetMedalLevelBox.h"
#include "Classes/base/RkWidgetSkillItem.h"
#include "Classes/base/RkWidgetSoldierSimpleInfoItem.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "engine/Sprite.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

RkViewPoliticalDept* RkViewPoliticalDept::create() {
    return engine::createWithInit<RkViewPoliticalDept>();
}

void RkViewPoliticalDept::registerWithHome() {
    RkMainUIOpeners::setViewCreator(
        RkMainUIViewKind::Super, [](bool) -> RkViewBase* { return RkViewPoliticalDept::create(); });
}

RkViewPoliticalDept::RkViewPoliticalDept() {
    setJsonName("LayerViewPoliticalUI.csb");
    setUIName("PoliticalUI");
    buildingType.set(kBuildingType);
    _reply.subscribe(this, &RkViewPoliticalDept::onNetCallEvent, "political department");
}

RkViewPoliticalDept::~RkViewPoliticalDept() {
    removeDataEvent();
}

void RkViewPoliticalDept::cleanup() {
    _reply.drop();
    RkViewBase::cleanup();
}

// The base call comes first because the steps after it look up widgets in the loaded layout. The
// two mark checks at the end give the marks their first state, since the events bound before them
// report only later changes.
void RkViewPoliticalDept::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkViewBase::onAfterLoadJsonWithUI(root);
    loadSuperSoldier();
    initSkillItem();
    bindEvent();
    bindDataEvent();
    checkNewInfoForBuildingSuper();
    checkNewInfoForTakeSuper();
}

void RkViewPoliticalDept::bindEvent() {
    // The tap sound plays even while a dialog is open, but the page does not change until
    // dialogOpen is false again.
    engine::ui::Button* heroes =
        bindButton("btnSoldier", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
            if (type != engine::ui::TouchEventType::Ended) return;
            RkUtility::playEffect("button");
            if (dialogOpen.get()) return;
            navPage(static_cast<RkViewBaseType>(7), false);
            setCurrButton(dynamic_cast<engine::ui::Button*>(sender));
        });
    // The hero page is the one shown on opening, so its button starts as the current one without a
    // tap.
    if (heroes) setCurrButton(heroes);
    bindButton("btnBuildingUpgrade", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickLookBuilding(sender, type);
    });
    bindButton("btnExcellentSoldier", [this](engine::Ref*, engine::ui::TouchEventType type) {
        if (type != engine::ui::TouchEventType::Ended) return;
        RkUtility::playEffect("button");
        selectExcellentSoldier();
    });
    bindButton("btnAdvancedSoldier", [this](engine::Ref*, engine::ui::TouchEventType type) {
        if (type != engine::ui::TouchEventType::Ended) return;
        RkUtility::playEffect("button");
        selectAdvancedSoldier();
    });
    bindButton("btnSuperLevelUp", [this](engine::Ref*, engine::ui::TouchEventType type) {
        if (type != engine::ui::TouchEventType::Ended) return;
        RkUtility::playEffect("button");
        netSuperLevelUp();
    });
    bindButton("btnChangeWeapon", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickChangeWeaponEvent(sender, type);
    });
}

// Removes earlier subscriptions first, so binding again cannot make the handlers run twice for one
// event. The store is remembered in _user because removal must go to the same one.
void RkViewPoliticalDept::bindDataEvent() {
    removeDataEvent();
    _user = RkUserData::getRkUserData();
    _levelSubscription = _user->buildingSuperLevelChangeEvent.addEvent(
        this, &RkViewPoliticalDept::onBuildingSuperLevelChangeEvent);
    _stateSubscription = _user->buildingSuperStateChangeEvent.addEvent(
        this, &RkViewPoliticalDept::onBuildingSuperStateChangeEvent);
}

// Resets the three fields whether or not the sources could be reached, so a repeated call finds no
// _user and does nothing.
void RkViewPoliticalDept::removeDataEvent() {
    // A store ended before the view (a test's teardown) took its sources along.
    if (_user && RkUserData::peekRkUserData() == _user) {
        _user->buildingSuperLevelChangeEvent.removeEvent(_levelSubscription);
        _user->buildingSuperStateChangeEvent.removeEvent(_stateSubscription);
    }
    _user = nullptr;
    _levelSubscription = nullptr;
    _stateSubscription = nullptr;
}

// A new building level can affect both marks, so both are worked out again; a state change below
// refreshes only the building's own mark.
void RkViewPoliticalDept::onBuildingSuperLevelChangeEvent(engine::Ref* /*event*/) {
    checkNewInfoForBuildingSuper();
    checkNewInfoForTakeSuper();
}

void RkViewPoliticalDept::onBuildingSuperStateChangeEvent(engine::Ref* /*event*/) {
    checkNewInfoForBuildingSuper();
}

void RkViewPoliticalDept::checkNewInfoForBuildingSuper() {
    if (auto* mark = findInChildByName("imgBuildingUpgradeNewInfoMark"))
        mark->setVisible(RkUserData::getRkUserData()->isCanUpgradeBuilding(kBuildingType));
}

void RkViewPoliticalDept::checkNewInfoForTakeSuper() {
    if (auto* mark = findInChildByName("imgTakeNewInfoMark"))
        mark->setVisible(RkUserData::getRkUserData()->getRemainCanGetSuperCount() > 0);
}

// Rebuilds the grid from the current user data and selects the first hero. An earlier selection is
// not carried over, and the details panel stays hidden when no hero is at full HP.
void RkViewPoliticalDept::loadSuperSoldier() {
    auto* view = findWidget<engine::ui::ScrollView>("svSuper");
    engine::Node* right = findInChildByName("panRightContainer");
    if (right) right->setVisible(false);
    // The selected card is among those removed below: forget it first.
    _selectedCard = nullptr;
    // Cleared before the check for the view, so even an early return leaves no hero selected and
    // the weapon change then has nothing to open for.
    selectedSuper.set(nullptr);
    if (!view) return;
    view->removeAllChildren();
    std::vector<RkUserSuper*> heroes;
    RkUserData::getRkUserData()->getFullHPSupers(heroes);
    const int n = static_cast<int>(heroes.size());
    const RkSkillRules::Grid grid =
        RkSkillRules::layOutGrid(*view, n, kMinCells, kColumns, kCellWidth, kCellHeight, kRowGap);
    RkWidgetSoldierSimpleInfoItem* first = nullptr;
    for (int i = 0; i < grid.cells; ++i) {
        RkWidgetSoldierSimpleInfoItem* card = RkWidgetSoldierSimpleInfoItem::create();
        // Cells past the last hero are filler: they get a card but no hero, name or click handler.
        if (i < n) {
            card->super.set(heroes[i]);
            card->setName("widgetSoldier_" + heroes[i]->title.getString());
            card->getClickEventSource().addEvent(this, &RkViewPoliticalDept::onClickSuperItemEvent);
        }
        card->loadJsonWithUI();
        card->setSelected(false);
        card->setPosition(grid.cellPosition(i));
        view->addChild(card);
        if (i == 0 && n > 0) first = card;
    }
    // Selecting waits until the loop is done, when the card is already in the view and the panel
    // has been made visible.
    if (first) {
        if (right) right->setVisible(true);
        selectCard(first);
    }
}

void RkViewPoliticalDept::onClickSuperItemEvent(engine::Ref* event) {
    if (dialogOpen.get()) return;
    auto* click = dynamic_cast<RkAutoDataEvent<RkWidgetSoldierSimpleInfoItem*>*>(event);
    // selectCard() uses the card and its hero without checking them, so an event without a card,
    // or from a card without a hero, has to stop here.
    if (!click || !click->getValue() || !click->getValue()->getSuper()) return;
    selectCard(click->getValue());
    checkIndcutions(false);
}

// selectedSuper must be set before showSuperSoldierInfo(), because the skill list that call
// rebuilds takes its hero from selectedSuper and not from the argument. The old card loses its
// highlight before _selectedCard is overwritten, which keeps one card highlighted at a time.
void RkViewPoliticalDept::selectCard(RkWidgetSoldierSimpleInfoItem* card) {
    if (_selectedCard) _selectedCard->setSelected(false);
    _selectedCard = card;
    card->setSelected(true);
    selectedSuper.set(card->getSuper());
    showSuperSoldierInfo(card->getSuper());
}

void RkViewPoliticalDept::showSuperSoldierInfo(RkUserSuper* hero) {
    if (!hero) return;
    // The button shows only while there is a level left to gain: at level 3 with toLevel 5 it is
    // visible, at 5 of 5 it is hidden.
    if (auto* levelUp = findInChildByName("btnSuperLevelUp"))
        levelUp->setVisible(hero->level.get() < hero->toLevel.get());
    RkConfigData* texts = RkConfigData::getRkConfigData();
    if (auto* name = findWidget<engine::ui::BitmapText>("bmFontName"))
        name->setString(hero->name.getString());
    _levelBox.reload(findInChildByName("nodeAttZH"), hero->level.get());
    RkWidgetMedalLevelBox::reload(findWidget<engine::ui::ListView>("lstMedal"), hero->level.get());
    // The description is looked up under the hero's title plus "_DESC", so a hero needs a text
    // under that key.
    if (auto* desc = findWidget<engine::ui::Text>("txtDesc"))
        desc->setString(texts->getString(hero->title.getString() + "_DESC"));

    // The weapon the hero holds, by its whole name.
    RkWeaponTemplate* weapon =
        RkArmamentData::getRkArmamentData()->getWeapons().getByName(hero->weapon_name.getString());
    // The lookup can come back empty. The weapon's name, icon and level boxes are then skipped,
    // while skills and people, which need only the hero, are still filled in.
    if (weapon) {
        if (auto* label = findWidget<engine::ui::BitmapText>("bmFontWeaponName"))
            label->setString(texts->getStringForName(weapon->name.getString()));
        if (auto* icon = dynamic_cast<engine::Sprite*>(findInChildByName("spWeapon")))
            icon->setTexture(RkAssetName::imageOr(weapon->icon.getString(), ""));
        _rangeBox.reload(findInChildByName("nodeAttRange"), weapon->getAttRangeLevel());
        _attBox.reload(findInChildByName("nodeAtt"), weapon->getAttLevel());
        _weightBox.reload(findInChildByName("nodeWeight"), weapon->getWeightLevel());
    }
    initSkillItem();
    if (auto* people = findWidget<engine::ui::Text>("txtPeople"))
        people->setString(RkString::FormatString("%d", hero->peoples.get()));
    // Ammo is the weapon's figure and oil adds hero and weapon, for example 3 + 4 = 7, so both
    // need a weapon.
    if (!weapon) return;
    if (auto* ammos = findWidget<engine::ui::Text>("txtAmmo"))
        ammos->setString(RkString::FormatString("%d", weapon->ammos.get()));
    if (auto* oil = findWidget<engine::ui::Text>("txtOil"))
        oil->setString(RkString::FormatString("%d", hero->oil.get() + weapon->oil.get()));
}

// Replaces the whole list with one item for each skill the selected hero has learned. Without a
// selected hero or a list widget it leaves everything as it is, which lets onAfterLoadJsonWithUI()
// call it even when the grid is empty.
void RkViewPoliticalDept::initSkillItem() {
    RkUserSuper* hero = selectedSuper.get();
    auto* list = findWidget<engine::ui::ListView>("lvSkills");
    if (!hero || !list) return;
    list->removeAllItems();
    int position = 0;
    for (RkUserSkill* learned : hero->skills.getRows()) {
        RkWidgetSkillItem* item = RkWidgetSkillItem::create();
        item->loadJsonWithUI();
        item->showName = true;
        item->showTips = true;
        item->setTag(kSkillTag);
        item->setIgnoreAnchorPointForPosition(false);
        item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // The counter is raised before use, so the names start at widgetSkill_1.
        item->setName(RkString::FormatString("widgetSkill_%d", ++position));
        list->pushBackCustomItem(item);
        item->setSkillTemplate(RkSkillData::getRkSkillData()->getSkill(learned->name.getString()));
    }
}

void RkViewPoliticalDept::onClickChangeWeaponEvent(engine::Ref* /*sender*/,
                                                   engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    if (dialogOpen.get()) return;
    RkUserData* user = RkUserData::getRkUserData();
    // The lock on building 4 is checked before the selection, so the player gets the lock notice
    // even when no hero is selected. The click is counted further down, once all checks have
    // passed.
    if (!user->isUnLockBuild(4)) {
        RkMainUI::showLockNotice(4);
        return;
    }
    RkUserSuper* hero = selectedSuper.get();
    if (!hero) return;
    RkJniHelper::getHelper()->GameEvent("button_100043", "click:1");
    // The dialog holds the view as its opener, so the view outlives every
    // raise of the dialog's equip source and the subscription needs no drop.
    if (RkDialogEquipWeapon* dialog = RkDialogEquipWeapon::openFor(hero, this))
        dialog->getEquipEventSource().addEvent(this, &RkViewPoliticalDept::onEquipWeaponEvent);
    // Only the addEvent line belongs to the if above, so touch is locked for the 0.6 seconds
    // whether or not openFor() returned a dialog.
    lockTouch(true, kChangeWeaponLock);
}

// Draws the whole panel again, since a new weapon changes its name, icon, level boxes, ammo and
// the oil total together. showSuperSoldierInfo() accepts a null hero, so no check is needed here.
void RkViewPoliticalDept::onEquipWeaponEvent(engine::Ref* /*event*/) {
    showSuperSoldierInfo(selectedSuper.get());
}

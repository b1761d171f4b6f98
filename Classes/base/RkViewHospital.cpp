/*
 * Lists the heroes below full HP as cards, shows the selected one in the right panel and sells it
 * an instant heal. loadSupers() builds the cards and selects one by replaying its click.
 * onClickSuperItemEvent() then stores the hero in currSuper and currIndex, fills the panel and
 * follows that hero's HP. A heal goes from the confirmation through cureSuper() and
 * netCureUpspeed() to the reply handler, which writes the hero's HP and the money into the user
 * data. The grid itself is only rebuilt by the one-second timer, which notices cards whose hero is
 * full again.
 */
#include "Classes/base/RkViewHospital.h"

#include <algorithm>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkMainUIOpeners.h"
#include "Classes/base/RkUnitDetail.h"
#include "Classes/base/RkWidgetSoldierSimpleInfoItem.h"
#include "Classes/data/RkArmamentBase.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/framework/RkDialogByConfirm.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "engine/Log.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

RkViewHospital* RkViewHospital::create() {
    return engine::createWithInit<RkViewHospital>();
}

void RkViewHospital::registerWithHome() {
    RkMainUIOpeners::setViewCreator(RkMainUIViewKind::Hospital,
                                    [](bool) -> RkViewBase* { return RkViewHospital::create(); });
}

RkViewHospital::RkViewHospital() {
    setJsonName("LayerViewHospital.csb");
    setUIName("Hospital");
    buildingType.set(kBuildingKind);
    _levelBox.iconType.set(RkWidgetLevelBoxRedOblate);
    _reply.subscribe(this, &RkViewHospital::onNetCallEvent, "hospital");
}

RkViewHospital::~RkViewHospital() {
    dropHpSubscription();
}

// The timer and both subscriptions go before the base class cleans up, so neither a tick nor a
// reply reaches a view that is being taken down.
void RkViewHospital::cleanup() {
    unschedule(&RkViewHospital::updateCureSupersTimer);
    dropHpSubscription();
    _reply.drop();
    RkViewBase::cleanup();
}

void RkViewHospital::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkViewBase::onAfterLoadJsonWithUI(root);
    loadSupers();
    bindEvent();
    // Started last, after the first loadSupers() has filled _cards, because each tick compares
    // those cards with the heroes' current HP.
    schedule(&RkViewHospital::updateCureSupersTimer, 1.0f);
}

void RkViewHospital::bindEvent() {
    engine::ui::Button* heroes =
        bindButton("btnSoldier", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
            if (type != engine::ui::TouchEventType::Ended) return;
            RkUtility::playEffect("button", false);
            navPage(static_cast<RkViewBaseType>(16), false);
            setCurrButton(dynamic_cast<engine::ui::Button*>(sender));
        });
    if (heroes) setCurrButton(heroes);
    bindButton("btnBuildingUpgrade", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickLookBuilding(sender, type);
    });
    bindButton("btnCureSpeedUp", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickCureSpeedUpEvent(sender, type);
    });
}

// A standing _confirmation is not enough, since another dialog may be the current one.
// loadSupers() asks this before it calls the static RkDialogBase::close(), so a different dialog
// is left alone.
bool RkViewHospital::isConfirmationOpen() const {
    return _confirmation && RkDialogBase::getCurrDialog() == _confirmation;
}

void RkViewHospital::loadSupers() {
    auto* grid = findWidget<engine::ui::ScrollView>("svSoldier");
    if (engine::Node* panel = findInChildByName("panRightContainer")) panel->setVisible(false);
    // These pointers refer to children of the grid that are removed just below, so the list is
    // emptied first.
    _cards.clear();
    if (!grid) return;
    grid->innerContainer()->removeAllChildren();

    std::vector<RkUserSuper*> heroes;
    RkUserData::getRkUserData()->getNotFullHPSupers(heroes);
    const int n = static_cast<int>(heroes.size());
    const int cells = RkUtility::getScrollViewFullCount(n, kMinCells, kColumns);
    // Rounds up to whole rows. With 12 cells this gives 14 / 3 = 4 rows and a height of 4 * 130 +
    // 3 * 5 = 535, unless the scroll view itself is taller.
    const int rows = (cells + kColumns - 1) / kColumns;
    const float height =
        std::max(rows * kCellHeight + (rows - 1) * kRowGap, grid->contentSize().height);
    grid->setInnerContainerSize(engine::Size(grid->contentSize().width, height));
    for (int i = 0; i < cells; ++i) {
        RkWidgetSoldierSimpleInfoItem* card = RkWidgetSoldierSimpleInfoItem::create();
        // Cells from n onwards are blank padding without hero or click handler. They stay out of
        // _cards, so _cards[i] and heroes[i] belong to the same hero.
        if (i < n) {
            card->super.set(heroes[i]);
            card->index.set(i);
            card->getClickEventSource().addEvent(this, &RkViewHospital::onClickSuperItemEvent);
            card->setName("widgetSoldier_" + heroes[i]->title.getString());
            _cards.push_back(card);
        }
        card->loadJsonWithUI();
        // y grows upwards, so rows are counted down from the top. At height 535, row 0 sits at 405
        // and row 3 at 535 - 520 - 15 = 0.
        const int row = i / kColumns;
        card->setPosition(engine::Vec2((i % kColumns) * kCellWidth,
                                       height - (row + 1) * kCellHeight - row * kRowGap));
        grid->innerContainer()->addChild(card);
    }
    const int index = currIndex.get();
    if (index >= 0 && index < n) {
        // The confirmation was for another hero than the one now selected.
        if (isConfirmationOpen() && currSuper.get() != heroes[index]) RkDialogBase::close();
        if (engine::Node* panel = findInChildByName("panRightContainer")) panel->setVisible(true);
        // Replaying the card's click sends an automatic selection down the same path as a tap. The
        // confirmation check above has to come first, because that path replaces currSuper.
        _cards[index]->onClickEvent(nullptr, engine::ui::TouchEventType::Ended);
    } else if (n == 0 && isConfirmationOpen()) {
        RkDialogBase::close();
    }
}

void RkViewHospital::onClickSuperItemEvent(engine::Ref* event) {
    auto* click = dynamic_cast<RkAutoDataEvent<RkWidgetSoldierSimpleInfoItem*>*>(event);
    RkWidgetSoldierSimpleInfoItem* card = click ? click->getValue() : nullptr;
    if (!card || !card->super.get()) return;
    // The old hero's subscription is dropped before _hpFollowed changes, so at most one hero is
    // followed and the removal goes to the hero that holds the subscription.
    dropHpSubscription();
    currSuper.set(card->super.get());
    currIndex.set(card->index.get());
    showSuperSoldierInfo(card->super.get());
    checkIndcutions(false);
    _user = RkUserData::getRkUserData();
    _hpFollowed = card->super.get();
    _hpSubscription =
        _hpFollowed->curr_hp.addEvent(this, &RkViewHospital::onCurrSuperHpChangeEvent);
}

// Clears the fields even when nothing could be removed, so cleanup() and the destructor can both
// call it and the second call does nothing.
void RkViewHospital::dropHpSubscription() {
    // A store ended before the view (a test's teardown) took its heroes along.
    if (_hpFollowed && _user && RkUserData::peekRkUserData() == _user)
        _hpFollowed->curr_hp.removeEvent(_hpSubscription);
    _hpFollowed = nullptr;
    _hpSubscription = nullptr;
}

void RkViewHospital::onCurrSuperHpChangeEvent(engine::Ref* /*event*/) {
    showHp(currSuper.get());
}

void RkViewHospital::showSuperSoldierInfo(RkUserSuper* hero) {
    if (!hero) return;
    if (auto* name = findWidget<engine::ui::BitmapText>("bmFontName"))
        name->setString(hero->name.getString());
    _levelBox.reload(findInChildByName("nodeAttZH"), hero->getAttLevel());
    RkWeaponTemplate* weapon = RkUnitDetail::showWeapon(*this, *hero, _rangeBox, _attBox);
    if (weapon) {
        if (auto* ammos = findWidget<engine::ui::Text>("txtElastance"))
            ammos->setString(std::to_string(weapon->ammos.get()));
    }
    RkUnitDetail::fillSkillSlots(*this, hero, nullptr);
    showHp(hero);
    // Without a weapon, ammo counts as 0 and oil is the hero's own share alone.
    RkUnitDetail::showNumbers(
        *this, {{"txtFightExpendPeople", hero->peoples.get()},
                {"txtFightExpendAmmo", weapon ? weapon->ammos.get() : 0},
                {"txtFightExpendOil", hero->oil.get() + (weapon ? weapon->oil.get() : 0)}});
}

void RkViewHospital::showHp(RkUserSuper* hero) {
    auto* bar = findWidget<engine::ui::LoadingBar>("lbarHP");
    if (!bar || !hero) return;
    // Against the same maximum the list and the price use.
    const int full = hero->getMaxHp();
    // Multiplies before dividing to keep the integer result useful: 45 of 120 HP is 4500 / 120 =
    // 37 percent. A maximum of 0 shows an empty bar instead of dividing by zero.
    const int percent = full > 0 ? hero->curr_hp.get() * 100 / full : 0;
    bar->setPercent(static_cast<float>(std::clamp(percent, 0, 100)));
}

int RkViewHospital::getCureConsumeMoney(const RkUserSuper* hero) {
    if (!hero) return 0;
    const int missing = hero->getMaxHp() - hero->curr_hp.get();
    if (missing <= 0) return 0;
    // 41 missing HP cost 4 + 1 = 5, while 40 cost exactly 4.
    return missing / 10 + (missing % 10 != 0 ? 1 : 0);
}

void RkViewHospital::onClickCureSpeedUpEvent(engine::Ref* /*sender*/,
                                             engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button", false);
    showCureConfirmDialog(false);
}

void RkViewHospital::showCureConfirmDialog(bool changed) {
    // The stated price is kept so that onClickCureOKEvent() can tell whether it still holds when
    // the player accepts.
    _offeredPrice = getCureConsumeMoney(currSuper.get());
    RkConfigData* config = RkConfigData::getRkConfigData();
    RkDialogByConfirm* dialog = RkDialogByConfirm::create();
    dialog->title.set(RkStringStruct(config->getString("DIALOG_TITLE")));
    dialog->content.set(RkStringStruct(
        RkString::FormatString(config->getString("MSG_CURE_CONFIRM").c_str(), _offeredPrice)));
    if (changed) dialog->contentSub.set(RkStringStruct(config->getString("MSG_DATA_HAVE_CHANGE")));
    dialog->loadJsonWithUI();
    dialog->getOKEventSource().addEvent(this, &RkViewHospital::onClickCureOKEvent);
    dialog->getClosedEventSource().addEvent(this, &RkViewHospital::onConfirmationClosedEvent);
    RkDialogBase::showDialog(dialog, this);
    _confirmation = dialog;
}

void RkViewHospital::onConfirmationClosedEvent(engine::Ref* event) {
    auto* closed = dynamic_cast<RkAutoDataEvent<RkDialogBase*>*>(event);
    // Compares the pointers so that a late close of an earlier confirmation does not clear the one
    // that replaced it.
    if (closed && closed->getValue() == _confirmation) _confirmation = nullptr;
}

void RkViewHospital::onClickCureOKEvent(engine::Ref* /*event*/) {
    // HP can change while the dialog is open. An offer of 5 made at 41 missing HP still holds at
    // 45, but at 30 the price is 3 and the player is asked again.
    if (getCureConsumeMoney(currSuper.get()) == _offeredPrice) {
        cureSuper();
        return;
    }
    // The confirmation closes after its OK; the new one comes a frame later.
    scheduleOnce(&RkViewHospital::showChangedConfirmation, 0.0001f);
}

void RkViewHospital::showChangedConfirmation(float /*seconds*/) {
    showCureConfirmDialog(true);
}

void RkViewHospital::cureSuper() {
    RkUserSuper* hero = currSuper.get();
    // The hero may have reached full HP since the offer, in which case nothing is sent. A balance
    // exactly equal to the price is enough.
    if (!hero || hero->curr_hp.get() >= hero->getMaxHp()) return;
    if (RkUserData::getRkUserData()->diamond.get() < getCureConsumeMoney(hero)) {
        RkScreenReply::showNotice("MSG_CURE_MONEY_LACK", true);
        return;
    }
    netCureUpspeed(hero->name.getString());
}

void RkViewHospital::netCureUpspeed(const std::string& name) {
    RkJsonData json;
    json.add("super_name", name);
    // An empty result counts as not sent, so _cureName changes only for a request that went out.
    if (RkNetWorkScene::sendGameMessageAndWait(json, kCureType).empty()) return;
    _cureName = name;
}

void RkViewHospital::onNetCallEvent(engine::Ref* event) {
    rapidjson::Document value;
    if (!RkScreenReply::readOwnReply(event, {kCureType}, value)) return;
    onNetCallCureUpspeedEvent(value);
}

void RkViewHospital::onNetCallCureUpspeedEvent(const rapidjson::Value& value) {
    // The hero that was sent, whichever is selected now.
    RkUserSuper* hero = nullptr;
    for (RkUserSuper* owned : RkUserData::getRkUserData()->super.getRows()) {
        if (owned->name.getString() == _cureName) hero = owned;
    }
    _cureName.clear();
    // The reply is taken as success and HP is set to the local maximum. If this hero is the
    // followed one, the change also redraws its bar; its card leaves at the next timer tick.
    if (hero) hero->curr_hp.set(hero->getMaxHp());
    auto money = value.FindMember("money");
    // The reply carries the new balance, not the amount spent, so it replaces the stored value.
    if (money != value.MemberEnd() && money->value.IsInt()) {
        RkUserData::getRkUserData()->diamond.set(money->value.GetInt());
    } else {
        engine::log("hospital: reply without a money balance; money unchanged");
    }
}

void RkViewHospital::updateCureSupersTimer(float /*seconds*/) {
    RkUserSuper* selected = currSuper.get();
    std::vector<RkUserSuper*> listed;
    int removedBefore = 0;
    bool anyHealed = false;
    for (RkWidgetSoldierSimpleInfoItem* card : _cards) {
        RkUserSuper* hero = card->super.get();
        if (hero && hero->curr_hp.get() < hero->getMaxHp()) {
            listed.push_back(hero);
            continue;
        }
        anyHealed = true;
        // Counts the healed cards in front of the selection, which is how far the selected place
        // moves forward.
        if (card->index.get() < currIndex.get()) ++removedBefore;
    }
    if (!anyHealed) return;
    // The selected hero keeps its selection while listed; when it left, the
    // hero now at its place (at most the last) is selected.
    auto stays = std::find(listed.begin(), listed.end(), selected);
    // With A, B, C, D listed and C selected at index 2, healing A and C leaves B, D. The index
    // becomes 2 - 1 = 1, which selects D, the hero after C.
    int index = stays != listed.end() ? static_cast<int>(stays - listed.begin())
                                      : currIndex.get() - removedBefore;
    // The empty case is split off because std::clamp needs its upper bound not to be below the
    // lower one. Had only D been selected and healed, index 3 would be held to 2, the new last
    // hero.
    index = listed.empty() ? 0 : std::clamp(index, 0, static_cast<int>(listed.size()) - 1);
    // Must precede loadSupers(), which reads currIndex to decide which card to select.
    currIndex.set(index);
    loadSupers();
}

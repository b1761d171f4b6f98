/*
 * Puts the player's line-up entries onto the battle map and keeps the HUD panel in step with the
 * selected one. A tap on a deploy button leads to played(), which builds a squad from the entry's
 * unit or tank, gives it to the battle world and, for the selected entry, fills the HP bars,
 * counts and skill list. _currItem, _currSquad, _currUnit and _currTank describe the selection and
 * must not outlast what they point to, so removePlayedItem(), releaseSoldier() and releaseBattle()
 * clear the ones concerned. The pause button and the sliding support bar are handled here as well.
 */
#include <algorithm>
#include <memory>

#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/screen/RkWidgetPeopleHPLoadingbar.h"
#include "Classes/battle/screen/RkWidgetSoldierPlayedInfo.h"
#include "Classes/battle/screen/RkWidgetSoldierPlayedItem.h"
#include "Classes/battle/skill/RkBattleSkillBase.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkNumberTemplate.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserTank.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkScreenReply.h"
#include "engine/Log.h"
#include "engine/Timeline.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"

namespace {
const char* const kPlayedPicture = "image/button/btn_played.png";
const char* const kPlayedFont = "font/YaHeiFont.fnt";
constexpr float kPlayedLabelScale = 0.5f;
}  // namespace

// The two deploy buttons are appended to _skillList, so the list has to be emptied beforehand, as
// hidePlayedInfo() does.
void RkWidgetSoldierPlayedInfo::showPlayedInfo() {
    clearHPBars();
    if (engine::Node* tankBar = findInChildByName("imgLbarHPTank")) tankBar->setVisible(false);
    setTextByName("txtSoldierKillCount", "0");
    setTextByName("txtSoldierExp", "0");
    if (_skillList) {
        _skillList->pushBackCustomItem(
            makePlayedButton("btnPlayed", "TEXT_PLAYED",
                             [this](engine::Ref* sender, engine::ui::TouchEventType type) {
                                 onClickPlayedEvent(sender, type);
                             }));
        _skillList->pushBackCustomItem(
            makePlayedButton("btnAllPlayed", "TEXT_ALL_PLAYED",
                             [this](engine::Ref* sender, engine::ui::TouchEventType type) {
                                 onClickAllPlayedEvent(sender, type);
                             }));
    }
    showRallyButtons();
}

engine::ui::Button* RkWidgetSoldierPlayedInfo::makePlayedButton(
    const char* name, const char* textKey, engine::ui::Widget::TouchCallback handler) {
    engine::ui::Button* button =
        engine::ui::Button::create(kPlayedPicture, kPlayedPicture, kPlayedPicture);
    button->setName(name);
    button->setPressedActionEnabled(true);
    const engine::Size& size = button->contentSize();
    // The picture and the label are children of the button, so half its size places both in its
    // middle.
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    engine::ui::ImageView* image = engine::ui::ImageView::create(kPlayedPicture);
    image->setPosition(centre);
    button->addChild(image);
    engine::ui::BitmapText* label = engine::ui::BitmapText::create(
        RkConfigData::getRkConfigData()->getString(textKey), kPlayedFont);
    label->setScale(kPlayedLabelScale);
    label->setPosition(centre);
    button->addChild(label);
    bindTouch(button, std::move(handler));
    return button;
}

void RkWidgetSoldierPlayedInfo::showSquadCounts() {
    // -1 matches no tally that counts up from zero, so the refresh below writes both texts even
    // for a squad whose counts are still 0.
    _shownKills = -1;
    _shownHits = -1;
    refreshSoldierCounts();
}

void RkWidgetSoldierPlayedInfo::refreshSoldierCounts() {
    // Without a deployed entry the texts and the remembered values stay as they are, so the first
    // call after a deploy still sees a difference and writes.
    if (!_currSquad || !_currItem || !_currItem->isDeployed()) return;
    // The squad's tallies carry no change events; the HUD asks every frame
    // and only a change is written.
    if (_currSquad->killCount != _shownKills) {
        _shownKills = _currSquad->killCount;
        setTextByName("txtSoldierKillCount", std::to_string(_shownKills));
    }
    if (_currSquad->hitCount != _shownHits) {
        // The text named "txtSoldierExp" shows the squad's hitCount.
        _shownHits = _currSquad->hitCount;
        setTextByName("txtSoldierExp", std::to_string(_shownHits));
    }
}

// Needs _currSquad to be set already. showSquadSkills() lists the squad's own skills and then adds
// the shared ones itself, so showCommonSkill() must not be called here too.
void RkWidgetSoldierPlayedInfo::showSoldierInfo() {
    showSquadCounts();
    hideRallyButtons();
    showPeopleHPLoadingbar();
    showSquadSkills(_currSquad);
}

// The tank counterpart of showSoldierInfo(): one HP bar for the whole tank instead of one per
// member, and only the shared skills.
void RkWidgetSoldierPlayedInfo::showTankInfo() {
    showSquadCounts();
    hideRallyButtons();
    showTankHPLoadingbar();
    showCommonSkill(_currSquad);
}

void RkWidgetSoldierPlayedInfo::clearHPBars() {
    // The bars let go of their players while the list still holds them; _hpBars is emptied before
    // the list so that it never refers to removed bars.
    for (RkWidgetPeopleHPLoadingbar* bar : _hpBars) bar->detachPlayer();
    _hpBars.clear();
    if (_hpList) _hpList->removeAllItems();
}

void RkWidgetSoldierPlayedInfo::exitBattle() {
    clearHPBars();
}

void RkWidgetSoldierPlayedInfo::releaseBattle() {
    removeDataEvent();
    // Each shared skill leaves its squad here, so this has to run while the squads still exist.
    dropSharedSkills();
    clearHPBars();
    if (_soldierList) {
        // Passing null makes each entry unsubscribe from the members of its squad.
        for (engine::ui::Widget* widget : _soldierList->items())
            static_cast<RkWidgetSoldierPlayedItem*>(widget)->setBattleSoldier(nullptr);
    }
    _currSquad = nullptr;
}

void RkWidgetSoldierPlayedInfo::showPeopleHPLoadingbar() {
    clearHPBars();
    if (!_currSquad || !_hpList) return;
    float width = 0.f;
    for (RkBattlePlayer* member : _currSquad->getPlayers()) {
        RkWidgetPeopleHPLoadingbar* bar = RkWidgetPeopleHPLoadingbar::create();
        // The player is set before the layout loads, so the bar already has its member when its
        // widgets appear.
        bar->setPlayer(member);
        bar->loadJsonWithUI();
        _hpList->pushBackCustomItem(bar);
        _hpBars.push_back(bar);
        width += bar->contentSize().width;
    }
    const int people = _currUnit ? _currUnit->curr_peoples.get() : 0;
    // The margins lie between the bars: three bars of 40 with a margin of 5 and three people need
    // 3 * 40 + 2 * 5 = 130. The max() keeps zero people from taking a margin off the width.
    width += _hpList->itemsMargin() * std::max(0, people - 1);
    _hpList->setContentSize(engine::Size(width, _hpList->contentSize().height));
    if (engine::Node* tankBar = findInChildByName("imgLbarHPTank")) tankBar->setVisible(false);
}

void RkWidgetSoldierPlayedInfo::showTankHPLoadingbar() {
    clearHPBars();
    if (engine::Node* tankBar = findInChildByName("imgLbarHPTank")) tankBar->setVisible(true);
}

void RkWidgetSoldierPlayedInfo::hidePlayedInfo() {
    hideRallyButtons();
    clearHPBars();
    if (_skillList) _skillList->removeAllItems();
}

// Shows the selected squad's remaining HP as a percentage of its full HP. Without a selected entry
// or a squad on the map nothing changes, and a squad without members shows 0.
void RkWidgetSoldierPlayedInfo::resetCurrSoldierUI() {
    if (!_currItem) return;
    RkBattleSoldier* squad = _currItem->getBattleSoldier();
    if (!squad) return;
    const auto& members = squad->getPlayers();
    int percent = 0;
    if (!members.empty()) {
        // A hero keeps the factor 1, while the full HP of other units and tanks is the first
        // member's maximum times a head count. With a maximum of 80, a peoples_max of 5 and
        // members at 80, 80 and 40, the result is 200 * 100 / 400 = 50.
        long long factor = 1;
        if (_currTank) {
            factor = _currTank->peoples.get();
        } else if (_currUnit && !dynamic_cast<RkUserSuper*>(_currUnit)) {
            factor = _currUnit->peoples_max.get();
        }
        const long long full =
            static_cast<long long>(members[0]->getAttributes()->getHp()) * factor;
        long long current = 0;
        for (RkBattlePlayer* member : members) current += member->hp.get();
        // Capped so that the percentage cannot pass 100.
        current = std::min(current, full);
        // An absent "peoples_max" or a max HP of 0 gives no full HP.
        percent = full > 0 ? static_cast<int>(current * 100 / full) : 0;
    }
    _currItem->setHPProgress(percent);
    if (_currTank) {
        if (auto* bar = findWidget<engine::ui::LoadingBar>("lbarHPTank")) bar->setPercent(percent);
    }
}

void RkWidgetSoldierPlayedInfo::onClickPlayedEvent(engine::Ref* sender,
                                                   engine::ui::TouchEventType type) {
    // Any touch type other than Began restores the scale, so a cancelled press does not leave the
    // button enlarged.
    if (auto* button = dynamic_cast<engine::Node*>(sender))
        button->setScale(type == engine::ui::TouchEventType::Began
                             ? RkWidgetSoldierPlayedItem::kPressedScale
                             : 1.f);
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    if (!_canPlayed) return;
    // Closed while the deploy runs, so that a further tap handled in the meantime does not start
    // another one. onClickAllPlayedEvent() uses the same flag.
    _canPlayed = false;
    // The deploy buttons have to go first, because played() appends the squad's skill buttons to
    // this same list.
    if (_skillList) _skillList->removeAllItems();
    played(_currItem, true);
    _canPlayed = true;
}

void RkWidgetSoldierPlayedInfo::onClickAllPlayedEvent(engine::Ref* /*sender*/,
                                                      engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    if (!_canPlayed) return;
    _canPlayed = false;
    if (_skillList) _skillList->removeAllItems();
    playedAll();
    _canPlayed = true;
}

// Deploys one entry at the current rally point; an entry that is already deployed is left alone.
// With show set, entry must be _currItem, because resetCurrSoldierUI() and the panel methods work
// on the selection rather than on the argument.
void RkWidgetSoldierPlayedInfo::played(RkWidgetSoldierPlayedItem* entry, bool show) {
    RkBattleWorld* w = world();
    if (!entry || entry->isDeployed() || !w) return;
    RkUserSoldierBase* unit = entry->getSoldier();
    RkUserTank* tank = entry->getTank();
    std::unique_ptr<RkBattleSoldier> made;
    std::string name;
    // A dynamic_cast of a null unit gives null, so an entry that holds only a tank falls through
    // to the last branch.
    if (auto* hero = dynamic_cast<RkUserSuper*>(unit)) {
        made = RkBattleSoldier::create(hero);
    } else if (auto* owned = dynamic_cast<RkUserSoldier*>(unit)) {
        made = RkBattleSoldier::create(owned);
    } else if (tank) {
        made = RkBattleSoldier::create(tank);
    }
    // The world drops a squad without members as it is added, so such a
    // squad counts as one that could not be made.
    if (!made || made->getPlayers().empty()) {
        engine::log("error pSoldier is NULL");
        return;
    }
    // A squad was made, so either unit or tank is set, and tank can be read when unit is null.
    name = unit ? unit->name.getString() : tank->name.getString();
    // Taken before the unique_ptr is moved into the world. From then on the world owns the squad,
    // and the entry and the selection only refer to it.
    RkBattleSoldier* squad = made.get();
    squad->tempId = entry->getTempId();
    if (unit) unit->played = 1;
    entry->setDeployed(true);
    w->addBattleSoldier(std::move(made), _rallyPoints[_currRally]);
    entry->setBattleSoldier(squad);
    if (show) {
        // Set before the panel is filled, since showTankInfo() and showSoldierInfo() read the
        // counts, members and skills from _currSquad.
        _currSquad = squad;
        w->selectedSoldier = squad;
        if (tank) {
            showTankInfo();
        } else {
            showSoldierInfo();
        }
        if (!squad->getPlayers().empty()) w->moveMap(squad->getPlayers().front()->getPosition());
        resetCurrSoldierUI();
    }
    w->removeTempId(entry->getTempId());
    bool ok = false;
    const std::string notice = RkNumberTemplate::fillText(
        RkConfigData::getRkConfigData()->getString("MSG_PLAYED_FORMAT"), {name}, &ok);
    RkScreenReply::showNotice(notice, false, 0);
    if (show) checkIndcutions(false);
}

// Deploys every entry still waiting, without selecting each one or moving the map to it; the panel
// and the map are brought up to date once at the end, for the entry that was selected before.
void RkWidgetSoldierPlayedInfo::playedAll() {
    if (!_soldierList) return;
    // Deploying lists nothing new, but a copy keeps the walk safe anyway.
    const std::vector<engine::ui::Widget*> entries = _soldierList->items();
    for (engine::ui::Widget* widget : entries) {
        auto* entry = static_cast<RkWidgetSoldierPlayedItem*>(widget);
        if (!entry->isDeployed()) played(entry, false);
    }
    tapItem(_currItem);
    RkBattleWorld* w = world();
    RkBattleSoldier* squad = _currItem ? _currItem->getBattleSoldier() : nullptr;
    if (w && squad && !squad->getPlayers().empty())
        w->moveMap(squad->getPlayers().front()->getPosition());
}

// index is used directly on _rallyPoints, so it must be a valid position there.
void RkWidgetSoldierPlayedInfo::onClickPlayedPointEvent(int index,
                                                        engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    selectPlayedPointButton(index);
    if (RkBattleWorld* w = world()) w->moveMap(_rallyPoints[index]);
    checkIndcutions(false);
}

// The panel is made before the battle is paused, so a missing creator or a failed panel leaves the
// battle running instead of stopped with nothing to resume it.
void RkWidgetSoldierPlayedInfo::onClickBackEvent(engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    RkJniHelper::getHelper()->GameEvent("button_100039", "click:1");
    const std::function<RkUILayout*()>& creator = pausePanelCreator();
    if (!creator) {
        engine::log("pause: no pause panel is registered");
        return;
    }
    RkUILayout* panel = creator();
    if (!panel) {
        engine::log("pause: the pause panel was not made");
        return;
    }
    if (RkBattleWorld* w = world()) w->paused.set(true);
    if (RkGameSceneBase* scene = RkGameSceneBase::getNextScene()) scene->addChild(panel);
    checkIndcutions(false);
}

void RkWidgetSoldierPlayedInfo::onClickSupportEvent(engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    RkJniHelper::getHelper()->GameEvent("button_100040", "click:1");
    openOrCloseBar();
}

void RkWidgetSoldierPlayedInfo::openOrCloseBar() {
    if (_barOpen) {
        closeBar();
        RkJniHelper::getHelper()->GameEvent("battle_close_support", "click:1");
    } else {
        openBar();
        RkJniHelper::getHelper()->GameEvent("battle_open_support", "click:1");
    }
}

// _barOpen changes as the animation starts, not when it ends. Until onPlayOpenEnd() runs,
// _animating turns away both openBar() and closeBar(), so the two animations cannot overlap.
void RkWidgetSoldierPlayedInfo::openBar() {
    if (_animating) return;
    _animating = true;
    _barOpen = true;
    engine::Timeline::playOnceThen(_timeline, "open_bar", [this] { onPlayOpenEnd(); });
}

void RkWidgetSoldierPlayedInfo::closeBar() {
    if (_animating) return;
    _animating = true;
    _barOpen = false;
    engine::Timeline::playOnceThen(_timeline, "close_bar", [this] { onPlayOpenEnd(); });
}

// Runs after the closing animation as well as the opening one; without this reset the bar could
// not move again.
void RkWidgetSoldierPlayedInfo::onPlayOpenEnd() {
    _animating = false;
}

void RkWidgetSoldierPlayedInfo::removePlayedItem(RkWidgetSoldierPlayedItem* entry) {
    if (!entry || !_soldierList) return;
    // A squad whose men flee one by one is reported once per man; only the
    // first report finds its entry.
    if (_soldierList->indexOf(entry) < 0) return;
    // Keeps the entry alive until the method returns, even if the list held the last other
    // reference.
    engine::RefPtr<RkWidgetSoldierPlayedItem> keep(entry);
    if (entry == _currItem) {
        // The squad's subscriptions and skills are dropped with the entry.
        unselectSquadSkills();
        hidePlayedInfo();
        // Cleared only after unselectSquadSkills(), which reads _currSquad to reach the squad's
        // skills.
        _currItem = nullptr;
        _currSquad = nullptr;
        _currUnit = nullptr;
        _currTank = nullptr;
    }
    entry->setBattleSoldier(nullptr);
    _soldierList->removeItem(_soldierList->indexOf(entry));
    // When the selected entry was the one removed, the first remaining entry takes its place.
    if (!_currItem && _soldierList->itemCount() > 0)
        tapItem(static_cast<RkWidgetSoldierPlayedItem*>(_soldierList->item(0)));
}

// Forgets a squad but leaves its entry in the line-up. The entry's deployed flag stays set, so
// played() will not deploy it a second time.
void RkWidgetSoldierPlayedInfo::releaseSoldier(RkBattleSoldier* squad) {
    if (RkWidgetSoldierPlayedItem* entry = getPlayedItem(squad)) entry->setBattleSoldier(nullptr);
    if (_currSquad == squad) {
        dropSharedSkills();
        _currSquad = nullptr;
        clearHPBars();
    }
}

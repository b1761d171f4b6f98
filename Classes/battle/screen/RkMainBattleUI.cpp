/*
 * Hosts the running battle: it creates and holds the world, steps it every frame and runs its
 * clock once a second. In between it relays: selections from the world go to the squad panel, and
 * calls about members and squads go to the mini map, the panel or the marks. Loading the layout
 * builds these parts in a fixed order, because the world may report to them while it loads. A
 * story dialog halts both the steps and the clock.
 */
#include "Classes/battle/screen/RkMainBattleUI.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkCountdownTimer.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/screen/RkBattleWidgetMinMap.h"
#include "Classes/battle/screen/RkWidgetBattleText.h"
#include "Classes/battle/screen/RkWidgetIndicateMark.h"
#include "Classes/battle/screen/RkWidgetSoldierPlayedInfo.h"
#include "Classes/battle/screen/RkWidgetSoldierPlayedItem.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkBattleResultCondition.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/tutorial/RkInductionData.h"
#include "Classes/tutorial/RkTutorialOverlays.h"
#include "engine/ui/ScrollView.h"

namespace {
// The newest HUD takes the slot in its constructor, so an older one clears it on destruction only
// if it still holds it.
RkMainBattleUI* sCurrHud = nullptr;

// "Every frame": any interval at or below one frame fires once a frame.
constexpr float kStepInterval = 0.0001f;
// One tick adds one to battleSeconds, so this interval is what makes that counter count seconds.
constexpr float kClockInterval = 1.f;
}  // namespace

RkMainBattleUI* RkMainBattleUI::create() {
    return engine::createWithInit<RkMainBattleUI>();
}

RkMainBattleUI::RkMainBattleUI() {
    setJsonName("LayerMainBattleUI.csb");
    setUIName("MainBattleUI");
    sCurrHud = this;
    // A new battle has no announcement behind it.
    RkWidgetBattleText::resetLastText();
    // From here on the HUD can be called although its layout is not loaded yet. Panel, mini map
    // and marks are null until then, which is why the forwarding methods below test them.
    setCurrLink(this);
}

RkMainBattleUI::~RkMainBattleUI() {
    // Nothing may reach a world or squad that is going: first the units
    // lose their HUD, then the panel lets go of the squads and the world's
    // sources, and only then does the world go.
    if (getCurrLink() == this) setCurrLink(nullptr);
    if (_playedInfo) _playedInfo->releaseBattle();
    if (_world) _world->selectSoldierEvent.releaseEvent(this);
    _world.reset();
    if (sCurrHud == this) sCurrHud = nullptr;
}

RkMainBattleUI* RkMainBattleUI::getCurrMainBattleUI() {
    return sCurrHud;
}

void RkMainBattleUI::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    _marks = RkWidgetIndicateMark::create();
    _marks->loadJsonWithUI();
    addChild(_marks, kMarksZ);

    _world = engine::RefPtr<RkBattleWorld>(engine::createWithInit<RkBattleWorld>());
    _world->setMapView(findWidget<engine::ui::ScrollView>("svMap"));
    // Subscribed before anything is loaded, so a selection made during loading is not missed. The
    // panel does not exist yet at that point, and onClickPlayer() then just remembers the squad.
    _world->selectSoldierEvent.addEvent(this, &RkMainBattleUI::onClickPlayer);
    _world->loadBattleItem();
    RkBattleItem* level = _world->getBattleItem();
    // Outside battle mode there is no mini map, and the marker calls do nothing.
    if (_world->worldMode.get() == RkBattleWorld::kModeBattle) {
        _minMap = RkBattleWidgetMinMap::create();
        // Before loadJsonWithUI(), which reads the level to load the picture and work out the
        // scales.
        _minMap->setBattleItem(level);
        RkBattleWorld* world = _world.get();
        // Holds a plain pointer to the world, valid only while _world keeps it, that is until this
        // HUD's destructor.
        _minMap->setMapMover([world](const engine::Vec2& point) { world->moveMap(point); });
        _minMap->loadJsonWithUI();
        addChild(_minMap);
    }
    // After the mini map is ready: a marker copies the scales when it is made, so a member
    // reported during this call needs them in place.
    _world->loadWorld();
    if (RkUserData* user = RkUserData::getRkUserData())
        _world->defenseValue.set(user->getConfigData("battle_defense"));
    _skillsNode = findInChildByName("node_skills");

    schedule(&RkMainBattleUI::onUpdateAI, kStepInterval);
    schedule(&RkMainBattleUI::onUpdateForSecond, kClockInterval);

    // Buttons of the layout that the battle does not use.
    const char* const unused[] = {"btnSkill1", "btnSkill2", "btnSkill3"};
    for (const char* name : unused) {
        auto* button = findWidget<engine::ui::Button>(name);
        if (!button) continue;
        // Compares pointers, not text. That works because name is copied from the same array, so
        // it equals the first entry only on the first pass.
        if (name == unused[0]) button->setTitleText("back");
        button->setVisible(false);
    }
    if (level && level->is_play_music.get() == 1) RkUtility::playBackgroundMusic("battle_bg");

    _playedInfo = RkWidgetSoldierPlayedInfo::create();
    _playedInfo->loadJsonWithUI();
    RkBattleResultCondition* rules = level ? level->getResultCondition() : nullptr;
    // A level without result rules leaves the panel without win conditions.
    if (rules) _playedInfo->showWinConditions(rules->victory.getRows());
    addChild(_playedInfo, 0, kPanelTag);

    addInductionUI(this);
    // Kept to the end, when the world, the panel and the mini map are in place.
    checkIndcutions(false);
}

void RkMainBattleUI::onUpdateAI(float dt) {
    if (RkTutorialOverlays::isStoryDialogOpen() || !_world) return;
    _world->onUpdateAI(dt);
    // After the world's step, so the panel shows the counts as this step left them.
    if (_playedInfo) _playedInfo->refreshSoldierCounts();
}

void RkMainBattleUI::onUpdateForSecond(float /*dt*/) {
    // The pause panel does not stop the clock; only a story dialog does.
    if (RkTutorialOverlays::isStoryDialogOpen() || !_world) return;
    _world->battleSeconds.add(1);
    const int seconds = _world->battleSeconds.get();
    // Checked each time the second count is a multiple of kStoryCheckSeconds, not on every tick.
    if (seconds % kStoryCheckSeconds == 0) RkInductionData::getRkInductionData()->checkScenarios();
    // fighterTime is a moment on the battle clock, not a duration: set to 90, it leaves 30 at
    // second 60 and runs out at second 90. It is then reset to 0, so the remainder stays negative
    // and the text blank until a later moment is set.
    const int remaining = _world->fighterTime.get() - seconds;
    if (remaining > 0) {
        if (_playedInfo)
            _playedInfo->setCurrFighterCD(
                RkCountdownTimer::getRemainTimeString(static_cast<float>(remaining)));
    } else {
        _world->fighterTime.set(0);
        if (_playedInfo) _playedInfo->setCurrFighterCD("");
    }
}

void RkMainBattleUI::onClickPlayer(engine::Ref* event) {
    // An event of another type gives null here and is ignored. A null squad inside the right type
    // is not: it replaces the selection and is passed to the panel.
    auto* data = dynamic_cast<RkAutoDataEvent<RkBattleSoldier*>*>(event);
    if (!data) return;
    _selectedSoldier = data->getValue();
    if (_playedInfo) _playedInfo->selectSoldier(_selectedSoldier);
}

bool RkMainBattleUI::hasPlayedItem(RkBattleSoldier* squad) const {
    return _playedInfo && _playedInfo->getPlayedItem(squad);
}

void RkMainBattleUI::setPlayedItemHP(RkBattleSoldier* squad, float percent) {
    if (RkWidgetSoldierPlayedItem* item = _playedInfo ? _playedInfo->getPlayedItem(squad) : nullptr)
        item->setHPProgress(static_cast<int>(percent));
}

void RkMainBattleUI::resetCurrSoldierUI(RkBattleSoldier* squad) {
    // Asks the world's own selection, so a change in a squad that is not selected leaves the panel
    // alone.
    if (_playedInfo && _world && squad && _world->selectedSoldier == squad)
        _playedInfo->resetCurrSoldierUI();
}

void RkMainBattleUI::showShooterLevel(RkBattleSoldier* squad, int level) {
    if (RkWidgetSoldierPlayedItem* item = _playedInfo ? _playedInfo->getPlayedItem(squad) : nullptr)
        item->setLevelStar(level);
}

void RkMainBattleUI::removePlayedItem(RkBattleSoldier* squad) {
    if (_playedInfo) _playedInfo->removePlayedItem(_playedInfo->getPlayedItem(squad));
}

void RkMainBattleUI::releaseSoldierEvents(RkBattleSoldier* squad) {
    // Call this while the squad still exists: it drops the HUD's plain pointer to it before the
    // panel lets go as well.
    if (_selectedSoldier == squad) _selectedSoldier = nullptr;
    if (_playedInfo) _playedInfo->releaseSoldier(squad);
}

int RkMainBattleUI::getCurrSoldierCount() const {
    return _playedInfo ? _playedInfo->getCurrSoldierCount() : 0;
}

void RkMainBattleUI::loadSoldier(RkBattlePlayer* member) {
    if (_minMap) _minMap->loadSoldier(member);
}

void RkMainBattleUI::loadFlag(RkBattlePlayer* member) {
    if (_minMap) _minMap->loadFlag(member);
}

void RkMainBattleUI::setMarkerPoint(RkBattlePlayer* member, const engine::Vec2& point) {
    if (_minMap) _minMap->setMarkerPoint(member, point);
}

void RkMainBattleUI::removeMarker(RkBattlePlayer* member) {
    if (_minMap) _minMap->removeMarker(member);
}

void RkMainBattleUI::moveMinMap(const engine::Rect& visible) {
    // Only the origin is passed on, as a share of the battlefield's size; the frame got its own
    // size when the mini map loaded.
    if (_minMap) _minMap->moveMinMap(visible.origin);
}

bool RkMainBattleUI::show(const std::string& text, bool unique) {
    RkWidgetBattleText* widget = RkWidgetBattleText::show(text, unique);
    if (!widget) return false;
    // Attached to the running scene and not to this HUD, so the text is not one of the HUD's
    // children and does not leave with them.
    if (RkGameSceneBase* scene = RkGameSceneBase::getRuningScene()) scene->addChild(widget);
    return true;
}

void RkMainBattleUI::addEnemyMark(RkBattlePlayer* member) {
    if (_marks) _marks->addEnemyMark(member);
}

void RkMainBattleUI::removeEnemyMark(RkBattlePlayer* member) {
    if (_marks) _marks->removeEnemyMark(member);
}

void RkMainBattleUI::setShowObjective(bool show) {
    if (_marks) _marks->setShowObjective(show);
}

void RkMainBattleUI::setCurrSimpleInfo(const std::string& text) {
    // A text that arrives before the panel exists is dropped, not kept for later.
    if (_playedInfo) _playedInfo->setCurrSimpleInfo(text);
}

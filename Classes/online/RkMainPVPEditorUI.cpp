/*
 * Sets up the layout editor's screen and handles its way out. Loading the layout file finds the
 * map row, builds the editor world, fills the palette, starts the stepping and then asks for the
 * saved layout. Replies come back through one handler that splits them by type, and the back
 * button's dialog leads either to a save request or straight home. Both ways out clear the
 * player's shared PVP record before the scene changes.
 */
#include "Classes/online/RkMainPVPEditorUI.h"

#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkHomeScene.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkPVPData.h"
#include "Classes/data/RkPvpBattleData.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkBattleHttpData.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/online/RkDialogPVPEditorConfirm.h"
#include "Classes/online/RkEditorData.h"
#include "Classes/tutorial/RkTutorialOverlays.h"
#include "engine/Log.h"
#include "engine/Timeline.h"
#include "engine/ui/ScrollView.h"

namespace {
const float kStepInterval = 0.001f;
}  // namespace

RkMainPVPEditorUI* RkMainPVPEditorUI::create() {
    return engine::createWithInit<RkMainPVPEditorUI>();
}

RkMainPVPEditorUI::RkMainPVPEditorUI() {
    setJsonName("LayerViewPVPLayout.csb");
    setUIName("MainPVPEditorUI");
    _reply.subscribe(this, &RkMainPVPEditorUI::onNetCallEvent, "layout editor");
}

RkMainPVPEditorUI::~RkMainPVPEditorUI() {
    if (_world) {
        // The world is reference counted, so the reset below need not destroy it. Taking the
        // handlers off first keeps a surviving world from calling into a destroyed screen.
        _world->clickMapEvent.releaseEvent(this);
        _world->selectSoldierEvent.releaseEvent(this);
        _world->retreatSoldierEvent.releaseEvent(this);
    }
    _world.reset();
}

void RkMainPVPEditorUI::cleanup() {
    _reply.drop();
    RkUILayout::cleanup();
}

void RkMainPVPEditorUI::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    _timeline = engine::Timeline::create(getJsonName().getString());
    if (_timeline) root->runAction(_timeline);
    const std::string mapName = RkUserData::getRkUserData()->pvpMapName.get().text;
    // With no such map the screen still opens: loadWorld, loadSoldiers and netGetData return at
    // once and a save does nothing, but the player can still leave.
    _map = RkPvpBattleData::getRkPvpBattleData()->getBattleItem(mapName);
    if (!_map) engine::log("layout editor: no PVP map named \"%s\"", mapName.c_str());
    bindButton("btnBack", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickBackEvent(sender, type);
    });
    bindSelectButtons();
    loadWorld();
    loadSoldiers();
    schedule(&RkMainPVPEditorUI::onUpdateAI, kStepInterval);
    // Comes last because the reply places objects through the world and the palette's fort and
    // flag entries; without them placeNormalItem and placeMine refuse.
    netGetData();
}

void RkMainPVPEditorUI::loadWorld() {
    if (!_map) return;
    RkUserData* user = RkUserData::getRkUserData();
    // The record may still hold an opponent's layout copied for a league
    // fight; the world would place it on the player's own map.
    if (RkPVPData* pvp = user->pvp.getObject()) pvp->clearAllData();
    _world = engine::RefPtr<RkBattleWorld>(engine::createWithInit<RkBattleWorld>());
    if (!_world) return;
    _world->worldMode.set(RkBattleWorld::kModeEditor);
    _world->setMapView(findWidget<engine::ui::ScrollView>("svMap"));
    _world->setBattleItem(_map);
    _world->loadWorld();
    _world->defenseValue.set(user->getConfigData("battle_defense"));
    // Starts at the map's full allowance, from which placeMine takes one for each saved mine: 5
    // allowed and 2 saved leave 3.
    _world->mineCount.set(_map->mine_count.get());
    _world->clickMapEvent.addEvent(this, &RkMainPVPEditorUI::onClickMap);
    _world->selectSoldierEvent.addEvent(this, &RkMainPVPEditorUI::onClickWidget);
    _world->retreatSoldierEvent.addEvent(this, &RkMainPVPEditorUI::onRetreatEvent);
}

void RkMainPVPEditorUI::onUpdateAI(float dt) {
    if (RkTutorialOverlays::isStoryDialogOpen() || !_world) return;
    _world->onUpdateAI(dt);
}

void RkMainPVPEditorUI::netGetData() {
    if (!_map) return;
    RkJsonData json;
    json.add("youUser_id", RkBattleHttpData::getHttpData()->getUserId());
    json.add("map_id", _map->lock_id.get());
    RkNetWorkScene::sendGameMessageAndWait(json, kGetType);
}

void RkMainPVPEditorUI::onNetCallEvent(engine::Ref* event) {
    // Only the editor's own replies close the waiting indicator; a refusal
    // shows its "msg".
    rapidjson::Document value;
    int type = 0;
    if (!RkScreenReply::readOwnReply(event, {kSaveType, kGetType}, value, &type)) return;
    if (type == kSaveType)
        onNetCallSaveDataEvent(value);
    else
        onNetCallGetPrevDataEvent(value);
}

void RkMainPVPEditorUI::onClickBackEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    RkDialogPVPEditorConfirm* dialog = RkDialogPVPEditorConfirm::create();
    if (!dialog) return;
    dialog->loadJsonWithUI();
    dialog->getSaveEventSource().addEvent(this, &RkMainPVPEditorUI::onSaveEvent);
    dialog->getBackEventSource().addEvent(this, &RkMainPVPEditorUI::onBackEvent);
    RkDialogBase::showDialog(dialog, this);
}

void RkMainPVPEditorUI::onSaveEvent(engine::Ref* /*event*/) {
    if (!_map) return;
    // The editor's own flags count, not every map object of the world.
    if (placedFlagCount() != _map->flag_count.get()) {
        RkScreenReply::showNotice("BATTLE_FLAGS_MSG", true, 0);
        return;
    }
    netSaveData();
}

void RkMainPVPEditorUI::onNetCallSaveDataEvent(const rapidjson::Value& /*value*/) {
    // Has to run before the scene change, while the world still owns the squads _placed points to.
    keepSavedHeroes();
    if (RkPVPData* pvp = RkUserData::getRkUserData()->pvp.getObject()) pvp->clearAllData();
    RkGameSceneBase::changeScene(RkHomeScene::create());
}

void RkMainPVPEditorUI::onBackEvent(engine::Ref* /*event*/) {
    // Nothing is sent on this way out, so what was placed since opening is dropped with the
    // screen.
    if (RkPVPData* pvp = RkUserData::getRkUserData()->pvp.getObject()) pvp->clearAllData();
    RkGameSceneBase::changeScene(RkHomeScene::create());
}

/*
 * Shows the PVP maps as cards with the player's results and opens the layout editor on the chosen
 * one. Loading the layout only sends the record request; the reply fills the win and loss tables,
 * and the cards are built from them after that. A card's click then stores the map's name in the
 * user data and changes the scene.
 */
#include "Classes/online/RkViewPVPEditorMapSelect.h"

#include <string>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/data/RkPvpBattleData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/online/RkMapCardList.h"
#include "Classes/online/RkPVPEdtiorScene.h"
#include "Classes/online/RkReplyFields.h"
#include "Classes/online/RkViewLeagueSelect.h"
#include "Classes/online/RkWidgetPVPSelectMapItem.h"
#include "engine/Log.h"
#include "engine/Timeline.h"
#include "engine/ui/ListView.h"

void RkViewPVPEditorMapSelect::registerWithLeague() {
    RkViewLeagueSelect::setOwnMapsCreator(
        []() -> RkUILayout* { return RkViewPVPEditorMapSelect::create(); });
}

RkViewPVPEditorMapSelect* RkViewPVPEditorMapSelect::create() {
    return engine::createWithInit<RkViewPVPEditorMapSelect>();
}

RkViewPVPEditorMapSelect::RkViewPVPEditorMapSelect() {
    setJsonName("LayerViewPVPEditorMapSelect.csb");
    setUIName("ViewPVPEditorMapSelect");
    // Subscribed here, before the request goes out on load, and dropped in cleanup().
    _reply.subscribe(this, &RkViewPVPEditorMapSelect::onNetCallEvent, "own map list");
}

void RkViewPVPEditorMapSelect::cleanup() {
    _reply.drop();
    RkUILayout::cleanup();
}

void RkViewPVPEditorMapSelect::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    _timeline = engine::Timeline::create(getJsonName().getString());
    if (_timeline) root->runAction(_timeline);
    netGetPVPBattleRecord();
}

void RkViewPVPEditorMapSelect::netGetPVPBattleRecord() {
    RkJsonData json;
    RkNetWorkScene::sendGameMessageAndWait(json, kRecordType);
}

void RkViewPVPEditorMapSelect::onNetCallEvent(engine::Ref* event) {
    rapidjson::Document value;
    if (RkScreenReply::readOwnReply(event, {kRecordType}, value))
        onNetGetPVPBattleRecordEvent(value);
}

void RkViewPVPEditorMapSelect::onNetGetPVPBattleRecordEvent(const rapidjson::Value& value) {
    // A reply without this array still leads to loadMaps(), so the maps appear without recorded
    // results.
    auto records = value.FindMember("lstAllRecord");
    if (records != value.MemberEnd() && records->value.IsArray()) {
        for (const rapidjson::Value& record : records->value.GetArray()) {
            if (!record.IsObject()) continue;
            // emplace keeps an existing key: if map 7 comes with 3 wins and again with 5, the card
            // shows 3.
            const int mapId = RkReplyFields::intOr(record, "map_id", -1);
            // The first record of a map stands.
            _wins.emplace(mapId, RkReplyFields::intOr(record, "win", 0));
            _losses.emplace(mapId, RkReplyFields::intOr(record, "lose", 0));
        }
    }
    loadMaps();
}

void RkViewPVPEditorMapSelect::loadMaps() {
    auto* list = findWidget<engine::ui::ListView>("lstMap");
    if (!list) return;
    list->removeAllItems();
    size_t cards = 0;
    float width = 0.f;
    for (RkPVPBattleItem* row : RkPvpBattleData::getRkPvpBattleData()->getMaps().getRows()) {
        RkWidgetPVPSelectMapItem* card = RkWidgetPVPSelectMapItem::create();
        if (!card) continue;
        card->map.set(row);
        // The server's map_id is matched against the row's lock_id; the row's name serves only for
        // the card's name and the later choice.
        const int mapId = row->lock_id.get();
        // A map without a record isn't set to anything here, so its card keeps its own initial
        // counts.
        if (auto win = _wins.find(mapId); win != _wins.end()) card->winCount.set(win->second);
        if (auto loss = _losses.find(mapId); loss != _losses.end())
            card->lossCount.set(loss->second);
        card->setName("widgetPVPMap_" + row->name.getString());
        card->loadJsonWithUI();
        card->clickEvent.addEvent(this, &RkViewPVPEditorMapSelect::onClickMapItemStartEvent);
        list->pushBackCustomItem(card);
        width += card->contentSize().width;
        // Counts the cards really added, not the table's rows, so that it agrees with the summed
        // width when a card could not be made.
        ++cards;
    }
    RkMapCardList::fit(*list, cards, width);
}

void RkViewPVPEditorMapSelect::onClickMapItemStartEvent(engine::Ref* event) {
    // The cast asks for this exact payload type; a null event or one with another payload gives no
    // card and the click is ignored.
    auto* data = dynamic_cast<RkAutoDataEvent<RkWidgetPVPSelectMapItem*>*>(event);
    RkWidgetPVPSelectMapItem* card = data ? data->getValue() : nullptr;
    if (!card || !card->map.get()) return;
    // The editor's world loads the PVP map by pvpMapName, so the choice is
    // kept there as well as as the current battle.
    const RkStringStruct name(card->map.get()->name.getString());
    // Both names are stored before the scene is created, so it can already read them while it is
    // being built.
    RkUserData* user = RkUserData::getRkUserData();
    user->currBattleName.set(name);
    user->pvpMapName.set(name);
    openPVPMapEditor();
}

void RkViewPVPEditorMapSelect::openPVPMapEditor() {
    if (RkPVPEdtiorScene* scene = RkPVPEdtiorScene::create())
        RkGameSceneBase::changeScene(scene);
    else
        engine::log("own map list: the layout editor could not be made");
}

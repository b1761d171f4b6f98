#pragma once

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "Classes/battle/screen/RkWidgetSoldierPlayedItem.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/online/RkMainPVPEditorUI.h"
#include "Classes/online/RkPVPEdtiorScene.h"
#include "Classes/online/RkViewPVPEditorMapSelect.h"
#include "Classes/online/RkWidgetMapEditorItem.h"
#include "Classes/online/RkWidgetPVPSelectMapItem.h"
#include "engine/Director.h"
#include "engine/Testing.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "server/GameServer.h"
#include "server/JsonText.h"
#include "tests/base/RkLeagueHomeTest.h"

// The league view's own-maps content on the sample data set (two PVP maps)
// and the stand-in server, and the layout editor it opens.
class RkOwnMapListTest : public RkLeagueHomeTest {
public:
    ~RkOwnMapListTest() override {
        if (!_templatePath.empty()) std::remove(_templatePath.c_str());
    }

protected:
    // The stand-in's new-player template, for cases that give the player
    // more units, and the file such a changed one is written to.
    static void readNewPlayerTemplate(rapidjson::Document& record) {
        std::ifstream in(std::string(RK_SERVER_FIXTURES) + "/player_template.json");
        json_text::parse(
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            record);
    }
    // A copy of the template's first squad under another name, for a case
    // to change before it adds it.
    static rapidjson::Value squadLike(rapidjson::Document& record, const char* name) {
        rapidjson::Value squad;
        squad.CopyFrom(record["soldiers"][0], record.GetAllocator());
        squad["name"].SetString(name, record.GetAllocator());
        return squad;
    }
    // The same, of another kind: its title, weapon and unit type.
    static rapidjson::Value squadLike(rapidjson::Document& record, const char* name,
                                      const char* title, const char* weapon, int type) {
        rapidjson::Value squad = squadLike(record, name);
        squad["title"].SetString(title, record.GetAllocator());
        squad["weapon_name"].SetString(weapon, record.GetAllocator());
        squad["type"].SetInt(type);
        return squad;
    }
    // Tanks of one kind, none in production.
    static void addTanks(rapidjson::Document& record, int count) {
        auto& allocator = record.GetAllocator();
        rapidjson::Value tank(rapidjson::kObjectType);
        json_text::setString(tank, "name", "TANK_sherman", allocator);
        json_text::setInt(tank, "type", 402, allocator);
        json_text::setInt(tank, "count", count, allocator);
        record["weapons"].PushBack(tank, allocator);
    }
    // One file per case and process, as cases run side by side; it goes
    // with the case.
    std::string writePlayerTemplate(const rapidjson::Document& record,
                                    const std::string& prefix) const {
        _templatePath = testing::TempDir() + prefix +
                        testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                        std::to_string(getpid()) + ".json";
        std::ofstream(_templatePath) << json_text::write(record);
        return _templatePath;
    }
    mutable std::string _templatePath;
    // results, when given, are the fights the server has counted by then.
    void reachOwnMaps(const char* results = nullptr) {
        // The sample maps' obstacles, which the editor's world reads.
        for (const char* map : {"mapXml/map_01.xml", "mapXml/map_02.xml"}) {
            std::ifstream in(std::string(RK_RES_DIR) + "/" + map, std::ios::binary);
            game->writeAsset(map, std::string(std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()));
        }
        reachHome();
        if (results) recordFights(results);
        ASSERT_NO_FATAL_FAILURE(openMapList());
    }
    // The league's own-maps content once more; lists counts the map lists
    // asked for by then.
    void openMapList(size_t lists = 1) {
        ASSERT_NO_FATAL_FAILURE(openLeague());
        tapAndWait("btnMapSet");
        ASSERT_TRUE(game->waitForReplies(RkViewPVPEditorMapSelect::kRecordType, lists));
        game->advanceSeconds(1.0);
        ASSERT_TRUE(waitForInput());
    }
    // Fights counted on the server as the PVP result message counts them.
    void recordFights(const char* results) {
        const std::string text = std::string(R"({"pvpResults":)") + results + "}";
        game->server()->withAccount("pilot_01", [&text](PlayerAccount& account) {
            rapidjson::Document state;
            json_text::parse(text, state);
            account.battleState.SetObject();
            account.battleState.CopyFrom(state, account.battleState.GetAllocator());
            return true;
        });
    }
    void openEditorOn(const std::string& mapName) {
        ASSERT_TRUE(game->tap("widgetPVPMap_" + mapName + "/btnStart"));
        ASSERT_TRUE(game->waitUntil([this] { return editor() != nullptr; }));
        ASSERT_TRUE(game->waitForReplies(RkMainPVPEditorUI::kGetType));
        game->advanceSeconds(1.0);
        ASSERT_TRUE(waitForInput());
    }
    void openEditor(const std::string& mapName = "PVP_MAP_01") {
        ASSERT_NO_FATAL_FAILURE(reachOwnMaps());
        ASSERT_NO_FATAL_FAILURE(openEditorOn(mapName));
    }
    RkWidgetPVPSelectMapItem* card(const std::string& mapName) const {
        return dynamic_cast<RkWidgetPVPSelectMapItem*>(game->findNode("widgetPVPMap_" + mapName));
    }
    static RkMainPVPEditorUI* editor() {
        engine::Scene* scene = engine::Director::getInstance().runningScene();
        if (!dynamic_cast<RkPVPEdtiorScene*>(scene)) return nullptr;
        for (engine::Node* child : scene->children()) {
            if (auto* screen = dynamic_cast<RkMainPVPEditorUI*>(child)) return screen;
        }
        return nullptr;
    }
    // A tap on the editor's map at a map point, as the player's finger.
    bool tapMap(const engine::Vec2& point) {
        RkBattleWorld* world = editor() ? editor()->getWorld() : nullptr;
        if (!world) return false;
        const bool tapped =
            engine::testkit::tapAtMapPoint(world->getMapView(), world->mapImage, point);
        game->advanceFrames(2);
        return tapped;
    }
    static RkWidgetMapEditorItem* entry(const char* name) {
        return editor() ? dynamic_cast<RkWidgetMapEditorItem*>(
                              RkUILayout::findInChildByName(editor(), name))
                        : nullptr;
    }
    static engine::ui::ListView* palette() {
        return editor() ? dynamic_cast<engine::ui::ListView*>(
                              RkUILayout::findInChildByName(editor(), "lstSoldier"))
                        : nullptr;
    }
    static long indexOf(const char* name) {
        return palette() ? palette()->indexOf(entry(name)) : -2;
    }
    // The palette's last position; the fort and flag entries follow the
    // unit entries.
    static long lastIndex() {
        return palette() ? static_cast<long>(palette()->itemCount()) - 1 : -2;
    }
    static RkWidgetSoldierPlayedItem* unitEntry(const std::string& name) {
        return editor() ? dynamic_cast<RkWidgetSoldierPlayedItem*>(
                              RkUILayout::findInChildByName(editor(), "widgetSoldier_" + name))
                        : nullptr;
    }
    // Scrolls the palette, as the player swipes it, so the entry shows, and
    // taps it.
    void tapEntry(const std::string& path) {
        engine::ui::ListView* list = palette();
        ASSERT_NE(list, nullptr);
        const std::string name = path.substr(0, path.find('/'));
        const long at = list->indexOf(
            dynamic_cast<engine::ui::Widget*>(RkUILayout::findInChildByName(editor(), name)));
        ASSERT_GE(at, 0) << name;
        const long last = static_cast<long>(list->itemCount()) - 1;
        list->jumpToPercentVertical(last > 0 ? 100.f * at / last : 0.f);
        game->advanceFrames(1);
        tapAndWait(path);
    }
    // Places a palette unit with a tap on its entry and one on the map.
    void placeUnit(const std::string& name, const engine::Vec2& point) {
        ASSERT_NO_FATAL_FAILURE(tapEntry("widgetSoldier_" + name));
        ASSERT_TRUE(tapMap(point));
    }
    static RkBattleSoldier* placed(const std::string& name) {
        for (RkBattleSoldier* squad : editor()->getPlacedSoldiers()) {
            if (squad->soldierName == name) return squad;
        }
        return nullptr;
    }
    // Saves through the confirm dialog and arrives home.
    void saveAndGoHome(size_t saved = 1) {
        tapAndWait("btnBack");
        tapAndWait("DialogPVPEditorConfirm/btnSave");
        ASSERT_TRUE(game->waitForReplies(RkMainPVPEditorUI::kSaveType, saved));
        ASSERT_TRUE(game->waitUntil([this] { return home() != nullptr; }));
    }
    // Leaves through the confirm dialog without saving and arrives home.
    void leaveUnsaved() {
        tapAndWait("btnBack");
        tapAndWait("DialogPVPEditorConfirm/btnBack");
        ASSERT_TRUE(game->waitUntil([this] { return home() != nullptr; }));
    }
    // The placed objects the stand-in keeps for the map of that id.
    std::string keptCombat(const char* mapId = "1") const {
        std::string kept;
        game->server()->withAccount("pilot_01", [&kept, mapId](PlayerAccount& account) {
            kept = json_text::write(account.battleState["pvpLayouts"][mapId]["lstCombat"]);
            return false;
        });
        return kept;
    }
    size_t saves() const {
        return game->server()->requests().ofType(RkMainPVPEditorUI::kSaveType).size();
    }
};

#include "Classes/framework/RkNormalScene.h"

#include <gtest/gtest.h>

#include "Classes/framework/RkApplication.h"
#include "Classes/framework/RkBattleHttpData.h"
#include "Classes/framework/RkStartScene.h"
#include "Classes/framework/RkUILayout.h"
#include "Classes/framework/RkViewWaiting.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "server/GameServer.h"
#include "tests/support/RkGameHarness.h"
#include "tests/support/RkScriptedServer.h"

namespace {

std::string dataFile(int version, const std::string& body = "") {
    return "<data version=\"" + std::to_string(version) + "\">" + body + "</data>\n";
}

bool onLoginScene() {
    return dynamic_cast<RkStartScene*>(engine::Director::getInstance().runningScene()) != nullptr ||
           dynamic_cast<RkStartScene*>(engine::Director::getInstance().incomingScene()) != nullptr;
}

RkNormalScene* startUpScene() {
    return dynamic_cast<RkNormalScene*>(engine::Director::getInstance().runningScene());
}

class RkStartupSyncTest : public ::testing::Test {
protected:
    void SetUp() override { game.writeDefaultTextTable(); }
    void bootAndFinish() {
        game.boot();
        ASSERT_TRUE(game.waitUntil(onLoginScene));
    }
    size_t downloads() {
        return game.server()->requests().ofType(GameServer::kFileContentType).size();
    }
    RkGameHarness game;
};

TEST_F(RkStartupSyncTest, EmptyListGoesToTheLoginSceneAndRemovesTheOldPlayerFile) {
    game.writeWritable("user.xml", "<user/>");
    game.boot();
    EXPECT_FALSE(game.writableExists("user.xml"));
    game.pressBack();  // no key listener on the start-up scene
    EXPECT_EQ(RkApplication::getDialogExit(), nullptr);
    ASSERT_TRUE(game.waitForReplies(GameServer::kFileListType));
    EXPECT_TRUE(RkViewWaiting::isWaiting());
    game.advanceFrames(1);  // the list is handled
    game.advanceSeconds(0.05);
    EXPECT_TRUE(onLoginScene());
    EXPECT_FALSE(RkViewWaiting::isWaiting());
    EXPECT_EQ(downloads(), 0u);
}

TEST_F(RkStartupSyncTest, DecisionTable) {
    // a: only under xml/, same version -> kept
    game.writeAsset("xml/a.xml", dataFile(3));
    game.writeServerData("a.xml", dataFile(3, "<server/>"));
    // b: only under xml/, other version -> downloaded into the writable dir
    game.writeAsset("xml/b.xml", dataFile(1));
    game.writeServerData("b.xml", dataFile(2, "<server/>"));
    // c: writable copy, same version, the list gives an md5 -> downloaded
    game.writeWritable("c.xml", dataFile(5, "<old/>"));
    game.writeServerData("c.xml", dataFile(5, "<server/>"));
    // d: nowhere locally -> skipped
    game.writeServerData("d.xml", dataFile(1));
    bootAndFinish();

    auto fetched = game.server()->requests().ofType(GameServer::kFileContentType);
    std::vector<std::string> names;
    for (const auto& r : fetched) names.push_back(*r.field("msg"));
    EXPECT_EQ(names, (std::vector<std::string>{"{\"name\":\"b.xml\"}", "{\"name\":\"c.xml\"}"}));
    EXPECT_FALSE(game.writableExists("a.xml"));
    EXPECT_NE(game.readWritable("b.xml").find("<server/>"), std::string::npos);
    EXPECT_NE(game.readWritable("c.xml").find("<server/>"), std::string::npos);
    EXPECT_FALSE(game.writableExists("d.xml"));
    EXPECT_EQ(RkNormalScene::getFileVersion(game.writableDir() + "b.xml"), 2);
}

TEST_F(RkStartupSyncTest, BadDownloadKeepsTheGoodCopy) {
    game.writeWritable("battle.xml", dataFile(4, "<good/>"));
    game.writeServerData("battle.xml", "<data version=\"5\"><truncated");
    bootAndFinish();
    EXPECT_EQ(downloads(), 1u);
    EXPECT_NE(game.readWritable("battle.xml").find("<good/>"), std::string::npos);
}

// The synced copy is a file of the game's own: bytes that XML does not allow
// never reach it.
TEST_F(RkStartupSyncTest, ADownloadIsSavedAsWellFormedXml) {
    game.writeAsset("xml/b.xml", dataFile(1));
    game.writeServerData("b.xml", dataFile(2, "<row name=\"Jos\xE9\x01\"/>"));
    bootAndFinish();
    EXPECT_NE(game.readWritable("b.xml").find("<row name=\"Jos\xEF\xBF\xBD\xEF\xBF\xBD\"/>"),
              std::string::npos)
        << game.readWritable("b.xml");
}

TEST_F(RkStartupSyncTest, RefusedListGoesOnWithTheLocalFiles) {
    game.writeServerData("b.xml", dataFile(2));
    game.writeAsset("xml/b.xml", dataFile(1));
    game.server()->faults().set(GameServer::kFileListType, Fault::refuse("list closed"));
    bootAndFinish();
    EXPECT_EQ(downloads(), 0u);
    EXPECT_FALSE(game.writableExists("b.xml"));
}

// The first file's reply is unreadable or refused: its local copy stays and
// the next file is still fetched.
TEST(RkStartupSyncFaults, FileReplyWithoutContentKeepsTheCopyAndGoesOn) {
    const struct {
        const char* name;
        Fault fault;
    } cases[] = {
        {"not JSON", Fault::notJson(1)},
        {"not an object", Fault::notObject(1)},
        {"refused", Fault::refuse("no such file", 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RkGameHarness game;
        game.writeDefaultTextTable();
        game.writeAsset("xml/a.xml", dataFile(1));
        game.writeServerData("a.xml", dataFile(2));
        game.writeAsset("xml/b.xml", dataFile(1));
        game.writeServerData("b.xml", dataFile(2));
        game.server()->faults().set(GameServer::kFileContentType, c.fault);
        game.boot();
        ASSERT_TRUE(game.waitUntil(onLoginScene));
        EXPECT_EQ(game.server()->requests().ofType(GameServer::kFileContentType).size(), 2u);
        EXPECT_FALSE(game.writableExists("a.xml"));
        EXPECT_TRUE(game.writableExists("b.xml"));
    }
}

// The sync has one request out at a time; a good reply to it that names no
// or another message type counts as an unreadable one: the local copies stay
// and the sync goes on to the login scene.
TEST(RkStartupSyncFaults, GoodReplyOfAnotherTypeNeverStallsTheSync) {
    const std::string list =
        "{\"code\":1,\"type\":200001,\"value\":[{\"xmlName\":\"a.xml\",\"md5\":\"\","
        "\"version\":2},{\"xmlName\":\"b.xml\",\"md5\":\"\",\"version\":2}]}";
    const struct {
        const char* name;
        std::string list;
        std::string file;
        int fetched;
    } cases[] = {
        {"list without a type", "{\"code\":1,\"value\":[]}", "", 0},
        {"list answered as a file", "{\"code\":1,\"type\":200002,\"value\":\"<x/>\"}", "", 0},
        {"file without a type", list, "{\"code\":1,\"value\":\"<data version=\\\"2\\\"/>\"}", 2},
        {"file answered as the list", list, "{\"code\":1,\"type\":\"200001\",\"value\":[]}", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RkGameHarness game(false);
        game.writeDefaultTextTable();
        game.writeAsset("xml/a.xml", dataFile(1));
        game.writeAsset("xml/b.xml", dataFile(1));
        RkScriptedServer server;
        server.replyAt("/simple-server_en/xmlsafedata.do", c.list);
        server.replyAt("/simple-server_en/xmlcontent.do", c.file);
        RkBattleHttpData::getHttpData()->setServerBaseUrl(server.baseUrl());
        game.boot();
        EXPECT_TRUE(game.waitUntil(onLoginScene));
        EXPECT_EQ(server.hits("/simple-server_en/xmlcontent.do"), c.fetched);
        EXPECT_FALSE(game.writableExists("a.xml"));
        EXPECT_FALSE(game.writableExists("b.xml"));
        game.advanceSeconds(1.0);
        EXPECT_FALSE(RkViewWaiting::isWaiting());
    }
}

TEST_F(RkStartupSyncTest, FilesSettleOneAtATimeOnePerTick) {
    for (const char* name : {"a.xml", "b.xml", "c.xml"}) {
        game.writeAsset(std::string("xml/") + name, dataFile(1));
        game.writeServerData(name, dataFile(1));
    }
    game.boot();
    ASSERT_TRUE(game.waitForReplies(GameServer::kFileListType));
    game.advanceFrames(1);
    RkNormalScene* scene = startUpScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getCount(), 3);
    for (int tick = 1; tick <= 3; ++tick) {
        game.advanceSeconds(0.05);
        EXPECT_EQ(scene->getNextIndex(), tick);
        EXPECT_FALSE(onLoginScene());
    }
    game.advanceSeconds(0.05);
    EXPECT_TRUE(onLoginScene());
}

TEST(RkNormalSceneNames, OnlyBareFileNamesAreSynced) {
    struct Case {
        std::string name;
        bool bare;
    } cases[] = {
        {"battle.xml", true}, {"../x.xml", false},
        {"a/b.xml", false},   {"a\\b.xml", false},
        {"..", false},        {".", false},
        {"", false},          {std::string("a\0b.xml", 7), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RkNormalScene::isBareFileName(c.name), c.bare) << c.name;
    }
}

// A logo that raises its end from its own timeline's last-frame callback,
// as the real logo does; the scene removes it inside that event.
class EndingLogo : public RkUILayout {
public:
    static EndingLogo* create() {
        EndingLogo* logo = engine::createWithInit<EndingLogo>();
        logo->setJsonName("LayerTestLogo.csb");
        return logo;
    }
    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override {
        engine::Timeline* timeline = engine::Timeline::create(getJsonName().getString());
        root->runAction(timeline);
        timeline->setLastFrameCallback([this] { playOver.raiseEvent(nullptr); });
        timeline->play("play", false);
    }
    RkEventHandlerBase playOver;
};

TEST_F(RkStartupSyncTest, TheSyncStartsWhenTheLogoEnds) {
    game.writeAsset("layouts/LayerTestLogo.xml", R"(<layout fps="60">
  <node kind="panel" name="Logo" size="400,200"/>
  <timeline duration="30"><clip name="play" start="0" end="30"/></timeline>
</layout>)");
    RkNormalScene::setLogoCreator([] {
        EndingLogo* logo = EndingLogo::create();
        return RkNormalScene::Logo{logo, &logo->playOver};
    });
    // The application's launch puts the game's own logo in place, so the
    // first scene is started here as the launch starts it.
    RkNormalScene* scene = RkNormalScene::create();
    ASSERT_NE(scene, nullptr);
    scene->loadScene();
    engine::Director::getInstance().runWithScene(scene);
    EXPECT_NE(dynamic_cast<EndingLogo*>(scene->childByTag(RkNormalScene::kLogoTag)), nullptr);
    game.advanceSeconds(0.2);
    EXPECT_TRUE(game.server()->requests().ofType(GameServer::kFileListType).empty());
    ASSERT_TRUE(game.waitUntil(onLoginScene));
    EXPECT_EQ(game.server()->requests().ofType(GameServer::kFileListType).size(), 1u);
    RkNormalScene::setLogoCreator(nullptr);
}

}  // namespace

namespace {

// A saved file replaces what the layout cache parsed before: here the
// writable directory is the layout folder, so the sync's download is a
// layout the game has already built once.
TEST_F(RkStartupSyncTest, ASavedFileIsReadAgainByTheNextLayoutLoad) {
    const auto layout = [](const char* node) {
        return std::string("<layout version=\"1\"><node kind=\"panel\" name=\"") + node +
               "\"/></layout>\n";
    };
    game.writeAsset("layouts/LayerSync.xml", layout("before"));
    game.writeServerData("LayerSync.xml", layout("after"));
    engine::FileUtils::getInstance().setWritablePath(game.assetRoot() + "/layouts/");
    EXPECT_EQ(engine::LayoutLoader::load("LayerSync.xml")->name(), "before");
    bootAndFinish();
    ASSERT_EQ(downloads(), 1u);
    EXPECT_EQ(engine::LayoutLoader::load("LayerSync.xml")->name(), "after");
}

}  // namespace

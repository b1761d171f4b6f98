/*
 * Checks when the logo's end event comes and what waits for it. The first test boots the whole
 * game and follows the chain from logo to list request, file update and login view. The other two
 * put a logo on its own scene through showLogo and count its events with PlayOverCounter. Checks
 * are made on both sides of the clip's two seconds, so an event that comes early, late or twice is
 * noticed.
 */
#include <string>

#include "Classes/framework/RkNormalScene.h"
#include "Classes/framework/RkStartScene.h"
#include "Classes/online/RkViewLogin.h"
#include "Classes/online/RkViewLogo.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "tests/online/RkLoginTest.h"

namespace {

// Counts the play-over events it receives.
class PlayOverCounter : public engine::Ref {
public:
    void onPlayOver(engine::Ref* /*event*/) { ++count; }
    int count = 0;
};

// A logo on a scene of its own, without the rest of the game.
RkViewLogo* showLogo(const std::string& jsonName, PlayOverCounter& counter) {
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    RkViewLogo* logo = RkViewLogo::create();
    if (!jsonName.empty()) logo->setJsonName(jsonName);
    logo->loadJsonWithUI();
    // The listener is added after the load, so an event raised inside loadJsonWithUI would be
    // missed. The test of the logo without a clip still counts one, which shows that even this
    // ending comes later than the load.
    logo->playOverEvent.addEvent(&counter, &PlayOverCounter::onPlayOver);
    scene->addChild(logo);
    return logo;
}

}  // namespace

TEST_F(RkLoginTest, LogoPlaysThenTheSyncRunsBeforeTheLoginViewShows) {
    // The server's copy has the higher version, so the sync has a file to fetch.
    game->writeAsset("xml/ai.xml", "<ai version=\"1\"/>\n");
    game->writeServerData("ai.xml", "<ai version=\"2\"/>\n");
    game->boot();
    engine::Director& director = engine::Director::getInstance();
    auto* first = dynamic_cast<RkNormalScene*>(director.runningScene());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<RkViewLogo*>(first->childByTag(RkNormalScene::kLogoTag)), nullptr);

    game->advanceSeconds(1.5);
    EXPECT_EQ(requestCount(200001), 0u);
    EXPECT_NE(first->childByTag(RkNormalScene::kLogoTag), nullptr);
    EXPECT_EQ(loginView(), nullptr);

    ASSERT_TRUE(game->waitUntil([this] { return requestCount(200001) == 1; }));
    // The "play" clip runs two seconds; the list is asked for at its end.
    EXPECT_GE(director.totalTime(), 1.99);
    // The logo is looked for one frame after the request, not in the same frame.
    game->advanceFrames(1);
    EXPECT_EQ(first->childByTag(RkNormalScene::kLogoTag), nullptr);

    ASSERT_TRUE(waitForScene<RkStartScene>());
    EXPECT_EQ(requestCount(200002), 1u);
    EXPECT_EQ(game->readWritable("ai.xml").find("version=\"2\"") != std::string::npos, true);
    EXPECT_NE(loginView(), nullptr);
    EXPECT_NE(game->findNode("btnLogin"), nullptr);
}

TEST(RkViewLogo, PlayOverIsRaisedOnceAtTheEndOfTheClip) {
    RkGameHarness game(false);
    PlayOverCounter counter;
    showLogo("", counter);
    game.advanceSeconds(1.5);
    EXPECT_EQ(counter.count, 0);
    // This brings the time to 2.5 seconds, past the end of the clip.
    game.advanceSeconds(1.0);
    EXPECT_EQ(counter.count, 1);
    game.advanceSeconds(3.0);
    EXPECT_EQ(counter.count, 1);
}

TEST(RkViewLogo, LogoWithoutItsClipEndsAtOnce) {
    RkGameHarness game(false);
    game.writeAsset("layouts/LayerLogoBare.xml",
                    "<layout><node kind=\"panel\" name=\"Bare\" size=\"10,10\"/></layout>\n");
    PlayOverCounter counter;
    showLogo("LayerLogoBare.csb", counter);
    game.advanceFrames(2);
    EXPECT_EQ(counter.count, 1);
    EXPECT_TRUE(engine::LogCapture::contains("has no clip \"play\""));
}

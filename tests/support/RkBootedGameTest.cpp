/*
 * Takes the booted game through its first screens the way a player would, by typing, tapping and
 * waiting. registerToHome() chains the steps: boot, submit() on the login view, the nickname page
 * and the home screen. Taps wait until input reaches the game, and a step that sends a request
 * waits for its reply before the next one starts. The helpers use ASSERT macros, which leave just
 * the function they stand in, so a helper that calls another wraps the call in
 * ASSERT_NO_FATAL_FAILURE to stop as well.
 */
#include "tests/support/RkBootedGameTest.h"

#include <httplib.h>

#include "Classes/Utility/RkMD5.h"
#include "Classes/base/RkMainUI.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkNormalScene.h"
#include "Classes/framework/RkStartScene.h"
#include "Classes/framework/RkViewWaiting.h"
#include "Classes/online/RkViewLogin.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Os.h"
#include "engine/Timeline.h"
#include "server/GameServer.h"

void RkBootedGameTest::SetUp() {
    RkUserData::destroyRkUserData();
    // The options are asked for here and not in a constructor, because a derived fixture's
    // override takes effect only once the whole object is built.
    game = std::make_unique<RkGameHarness>(harnessOptions());
}

void RkBootedGameTest::TearDown() {
    // The harness goes first, since its destructor takes down the scenes and the application; the
    // creators and the player data are dropped when nothing is left running that could use them.
    game.reset();
    RkNormalScene::setLogoCreator(nullptr);
    RkStartScene::setLoginViewCreator(nullptr);
    RkUserData::destroyRkUserData();
}

void RkBootedGameTest::writeTextTable(const TextRows& rows) {
    // Keys and texts go into the XML as they are, so a caller has to escape characters such as "&"
    // or a double quote.
    std::string text = "<data version=\"1\">\n  <strings>\n";
    for (const auto& row : rows) {
        text += "    <string name=\"" + row.first + "\" value=\"" + row.second + "\"/>\n";
    }
    game->writeAsset("xml/config.xml", text + "  </strings>\n</data>\n");
    RkConfigData::destroyRkConfigData();
}

void RkBootedGameTest::createAccount(const std::string& name, const std::string& password) {
    httplib::Client client("127.0.0.1", game->server()->port());
    const std::string body =
        RkViewLogin::accountBody(RkViewLogin::kRegisterType, name, RkMD5(password).toString(),
                                 static_cast<long>(engine::os::now()));
    auto result =
        client.Post("/simple-server_en/register.do", body, "application/x-www-form-urlencoded");
    // Without a connection the result is empty, so it has to be checked before its body is read.
    ASSERT_TRUE(result);
    ASSERT_NE(result->body.find("\"code\":1"), std::string::npos) << result->body;
    // The account's own request is wiped from the log, so a later wait that counts requests by
    // type sees just those the game sends.
    game->server()->requests().clear();
}

bool RkBootedGameTest::inputReachesGame() {
    return engine::EventDispatcher::getInstance().isEnabled() &&
           !engine::Director::getInstance().isTransitioning() && !RkViewWaiting::isWaiting();
}

void RkBootedGameTest::submit(const std::string& button, const std::string& name,
                              const std::string& password, int replyType) {
    ASSERT_TRUE(game->waitUntil(inputReachesGame));
    // Counted before the tap, so an earlier request of the same type can't end the wait: with two
    // on record, the wait below is for the third.
    const size_t before = game->server()->requests().ofType(replyType).size();
    ASSERT_TRUE(game->typeText("txtInputUsername", name));
    ASSERT_TRUE(game->typeText("txtInputPassword", password));
    ASSERT_TRUE(game->tap(button));
    ASSERT_TRUE(game->waitForReplies(replyType, before + 1));
    // Gives the game one more frame to act on the reply before the caller looks at the screen.
    game->advanceFrames(1);
}

void RkBootedGameTest::registerToNicknamePage(const std::string& name,
                                              const std::string& password) {
    ASSERT_NO_FATAL_FAILURE(submit("btnRegister", name, password, RkViewLogin::kRegisterType));
    ASSERT_TRUE(game->waitUntil([this] { return game->findNode("txtInputName") != nullptr; }));
    // The page slides in before it takes taps where it stands.
    game->advanceSeconds(1.0);
    ASSERT_TRUE(game->waitUntil(inputReachesGame));
}

void RkBootedGameTest::registerToHome(const std::string& name, const std::string& password,
                                      const std::string& nickname) {
    game->boot();
    ASSERT_TRUE(game->waitUntil([this] { return game->findNode("btnRegister") != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(registerToNicknamePage(name, password));
    ASSERT_TRUE(game->typeText("txtInputName", nickname));
    ASSERT_TRUE(game->tap("btnResetNickname"));
    ASSERT_TRUE(game->waitForReplies(RkViewLogin::kSetNicknameType));
    ASSERT_TRUE(game->waitUntil([] { return RkMainUI::getCurrMainUI() != nullptr; }));
    ASSERT_TRUE(waitForHomeInput());
}

bool RkBootedGameTest::waitForHomeInput(double maxSeconds) {
    return game->waitUntil(
        [] {
            // A missing home screen or menu bar does not hold the wait up, so this alone does not
            // prove that home was reached; registerToHome() waits for the RkMainUI first.
            RkMainUI* screen = RkMainUI::getCurrMainUI();
            engine::Timeline* bottom = screen ? screen->getBottomTimeline() : nullptr;
            return inputReachesGame() && (!bottom || !bottom->isPlaying()) &&
                   RkUILayout::getLockTouchNum() <= 0;
        },
        maxSeconds);
}

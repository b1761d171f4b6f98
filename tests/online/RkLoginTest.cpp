/*
 * Gives the login tests their texts, their waits and their look-ups. SetUp writes the text table
 * before a test boots the game; bootToLogin then boots it and returns once the start scene runs
 * with a login view that takes input. The request helpers read the server's own list, so they
 * judge what arrived there and not what the game meant to send.
 */
#include "tests/online/RkLoginTest.h"

#include "Classes/framework/RkStartScene.h"
#include "Classes/online/RkViewLogin.h"
#include "Classes/online/RkWidgetLoginHeader.h"
#include "engine/KeyValueStore.h"
#include "engine/Scene.h"
#include "server/GameServer.h"

const char* const RkLoginTest::kFormatFailure = "Names are 6 to 15 letters";
const char* const RkLoginTest::kNetError = "Network error";

void RkLoginTest::SetUp() {
    RkBootedGameTest::SetUp();
    writeTextTable({{"MSG_NET_ERROR", kNetError},
                    {"MSG_EXIT", "Leave the game?"},
                    {"MSG_USERNAME_FORMAT_FAILURE", kFormatFailure},
                    {"MSG_USER_FILE_FAILURE", "The player file cannot be saved"}});
}

bool RkLoginTest::waitForInput() {
    return game->waitUntil(inputReachesGame);
}

void RkLoginTest::bootToLogin() {
    game->boot();
    ASSERT_TRUE(waitForScene<RkStartScene>());
    ASSERT_NE(loginView(), nullptr);
    ASSERT_TRUE(waitForInput());
}

RkViewLogin* RkLoginTest::loginView() const {
    engine::Director& director = engine::Director::getInstance();
    // The incoming scene is searched first, so during a fade a login view in the new scene wins
    // over one in the scene going out.
    for (engine::Scene* scene : {director.incomingScene(), director.runningScene()}) {
        if (!scene) continue;
        for (engine::Node* child : scene->children()) {
            if (auto* view = dynamic_cast<RkViewLogin*>(child)) return view;
        }
    }
    return nullptr;
}

RkWidgetLoginHeader* RkLoginTest::head(int id) const {
    return dynamic_cast<RkWidgetLoginHeader*>(game->findNode("header_" + std::to_string(id)));
}

std::string RkLoginTest::stored(const std::string& key) const {
    return engine::KeyValueStore::getInstance().getString(key);
}

size_t RkLoginTest::requestCount(int type) const {
    return game->server()->requests().ofType(type).size();
}

std::string RkLoginTest::lastField(int type, const std::string& field) const {
    auto requests = game->server()->requests().ofType(type);
    // Both failures come back as marker texts, so a test's comparison fails with a readable value.
    if (requests.empty()) return "<no request>";
    const std::string* value = requests.back().field(field);
    return value ? *value : "<no field>";
}

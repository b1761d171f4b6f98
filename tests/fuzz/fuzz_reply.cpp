// A server reply as the network scene receives it: the envelope checks, then
// every subscriber on the main road (the login view for login, registration
// and nicknames; after a good login, the home screen for the legion state).
// The input is up to four replies cut at NUL bytes, delivered in turn with a
// second of game time after each.
#include "Classes/framework/RkBattleHttpData.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkStartScene.h"
#include "Classes/online/RkViewLogin.h"
#include "engine/Testing.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/RkGameHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RkGameHarness game(false);
    fuzz::linkShippedData(game);
    fuzz::pointAtNowhere();
    RkViewLogin::registerWithStartScene();
    RkGameSceneBase::changeScene(RkStartScene::create());
    engine::testkit::advanceSeconds(1.0);
    const std::string address = RkBattleHttpData::getHttpData()->getSendUrl();
    for (const std::string& reply : fuzz::parts(fuzz::text(data, size), 4)) {
        fuzz::deliverReply(reply, address);
        fuzz::dropRequests();
        engine::testkit::advanceSeconds(1.0);
    }
    fuzz::dropRequests();
    return 0;
}

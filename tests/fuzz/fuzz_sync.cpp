// The start-up sync: the data-file list reply (names, versions, MD5s),
// then content replies for the files it asks for, each delivered after a
// tick of the sync. Whatever the replies say, nothing may be written
// outside the writable directory.
#include <cstdlib>

#include "Classes/framework/RkBattleHttpData.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkNormalScene.h"
#include "engine/Log.h"
#include "engine/Testing.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/RkGameHarness.h"

namespace {

// Everything under the harness's scratch directory but the writable one.
std::vector<std::string> outsideWritable(const RkGameHarness& game) {
    std::vector<std::string> out;
    for (const std::string& path : fuzz::filesBelow(game.assetRoot() + "/.."))
        if (path.rfind("writable", 0) != 0) out.push_back(path);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RkGameHarness game(false);
    fuzz::linkShippedData(game);
    fuzz::pointAtNowhere();
    const std::vector<std::string> before = outsideWritable(game);
    RkNormalScene::setLogoCreator(nullptr);
    RkGameSceneBase::changeScene(RkNormalScene::create());
    engine::testkit::advanceFrames(2);
    fuzz::dropRequests();
    RkBattleHttpData* http = RkBattleHttpData::getHttpData();
    bool first = true;
    for (const std::string& reply : fuzz::parts(fuzz::text(data, size), 6)) {
        if (!first) {
            engine::testkit::advanceSeconds(0.1);
            fuzz::dropRequests();
        }
        fuzz::deliverReply(reply, first ? http->getVersionUrl() : http->getFileUrl());
        first = false;
    }
    engine::testkit::advanceSeconds(1.0);
    fuzz::dropRequests();
    if (outsideWritable(game) != before) {
        engine::log("fuzz: the sync wrote outside the writable directory");
        std::abort();
    }
    return 0;
}

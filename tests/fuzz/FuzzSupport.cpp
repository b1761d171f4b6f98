/*
 * Gives fuzz runs their common setup: it cuts raw bytes into strings, keeps requests on the local
 * machine, hands a reply straight to the current network scene and supplies an empty player
 * directory. The singletons it touches last for the whole process, so freshWritable() clears
 * player state, files and log on each call to keep runs apart.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <filesystem>

#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkBattleHttpData.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/framework/RkPendingRequestStore.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "engine/TempDir.h"
#include "tests/support/RkGameHarness.h"

namespace fs = std::filesystem;

namespace fuzz {

std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The last part takes the rest, zero bytes included: "a\0b\0c" with maxParts 2 gives "a" and
// "b\0c". There is at least one part, empty for empty input, but there may be fewer than maxParts.
std::vector<std::string> parts(const std::string& input, size_t maxParts) {
    std::vector<std::string> out;
    size_t start = 0;
    while (out.size() + 1 < maxParts) {
        size_t cut = input.find('\0', start);
        if (cut == std::string::npos) break;
        out.push_back(input.substr(start, cut - start));
        start = cut + 1;
    }
    out.push_back(input.substr(start));
    return out;
}

void linkShippedData(const RkGameHarness& game) {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(std::string(RK_RES_DIR) + "/xml", ignored)) {
        // An entry that already exists or cannot be linked is skipped.
        fs::create_symlink(entry.path(),
                           game.assetRoot() + "/xml/" + entry.path().filename().string(), ignored);
    }
}

void pointAtNowhere() {
    RkBattleHttpData* http = RkBattleHttpData::getHttpData();
    http->setServerBaseUrl("http://127.0.0.1:9");
    http->setWebBaseUrl("http://127.0.0.1:9");
}

void dropRequests() {
    engine::HttpClient::getInstance().cancelAll();
}

bool deliverReply(const std::string& body, const std::string& url) {
    RkNetWorkScene* scene = RkNetWorkScene::getNetWorkScene();
    if (!scene) return false;
    engine::RefPtr<engine::HttpRequest> request(new engine::HttpRequest());
    // The RefPtr holds its own reference; this gives up the one from new, so the request is freed
    // with the RefPtr.
    request->release();
    request->setUrl(url);
    request->setTag("fuzz_1");
    RkPendingRequestStore::getStore().remember("fuzz_1", url, "");
    engine::HttpResponse response(request.get());
    response.setResult(true, 200, body, "");
    scene->onHttpRequestCompleted(&engine::HttpClient::getInstance(), &response);
    return true;
}

const std::string& freshWritable() {
    static engine::TempDir scratch("rk-fuzz-player-");
    static const std::string writable = scratch.path() + "writable/";
    static bool pointed = false;
    if (!pointed) {
        pointed = true;
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setAssetRoot(RK_RES_DIR);
        files.setWritablePath(writable);
        engine::LogCapture::setEchoToStdout(false);
    }
    // Goes along with the wipe below, so player data held in memory does not carry over into the
    // next run.
    RkUserData::destroyRkUserData();
    std::error_code ignored;
    fs::remove_all(writable, ignored);
    fs::create_directories(writable, ignored);
    engine::LogCapture::clear();
    return writable;
}

std::vector<std::string> filesBelow(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(dir, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        out.push_back(fs::relative(it->path(), dir, ignored).string());
    }
    // Directory order is unspecified, and sorting makes two lists comparable. Directories are
    // listed too, and a missing dir gives an empty list.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace fuzz

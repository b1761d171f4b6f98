// A login reply turned into the player file: built, saved, loaded and
// bound by the player store, one second of upkeep, saved again. A record
// that survives the first save must come back the same from a second
// load, or the game would lose part of it at the next start.
#include <rapidjson/document.h>

#include <cstdlib>

#include "Classes/Utility/RkTimeSource.h"
#include "Classes/data/RkDownloadUserData.h"
#include "Classes/data/RkUserData.h"
#include "engine/Log.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/RkTestAssetRoot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rapidjson::Document reply;
    reply.Parse(reinterpret_cast<const char*>(data), size);
    if (reply.HasParseError()) return -1;
    RkTestAssetRoot env("rk-fuzz-login-", RK_RES_DIR);
    RkTimeSource::set([] { return static_cast<time_t>(1700000000); });
    {
        RkDownloadUserData file;
        file.parse(reply);
        if (!file.save()) std::abort();
    }
    RkUserData* user = RkUserData::loadAfterLogin();
    if (user) {
        user->SaveUserData();
        const std::string first = env.readWritable("user.xml");
        RkUserData::destroyRkUserData();
        user = RkUserData::getRkUserData();
        user->SaveUserData();
        if (env.readWritable("user.xml") != first) {
            engine::log("fuzz: the player file changed on its way through a load");
            std::abort();
        }
        user->resetData();
        user->SaveUserData();
    }
    RkTimeSource::set(nullptr);
    engine::LogCapture::clear();
    return 0;
}

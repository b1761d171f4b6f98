// A login reply turned into the player file: built, saved, loaded and
// bound by the player store, one second of upkeep, saved again. A record
// that survives the first save must come back the same from a second
// load, or the game would lose part of it at the next start.
#include <rapidjson/document.h>

#include <cstdlib>

#include "Classes/Utility/RkTimeSource.h"
#include "Classes/data/RkDownloadUserData.h"
#include "Classes/data/RkUserData.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rapidjson::Document reply;
    // Iterative, so that nesting depth is the game's concern, not this parse's.
    reply.Parse<rapidjson::kParseIterativeFlag>(reinterpret_cast<const char*>(data), size);
    if (reply.HasParseError()) return -1;
    const std::string path = fuzz::freshWritable() + "user.xml";
    engine::FileUtils& files = engine::FileUtils::getInstance();
    RkTimeSource::set([] { return static_cast<time_t>(1700000000); });
    {
        RkDownloadUserData file;
        file.parse(reply);
        if (!file.save()) std::abort();
    }
    RkUserData* user = RkUserData::loadAfterLogin();
    if (user) {
        user->SaveUserData();
        const std::string first = files.getStringFromFile(path);
        RkUserData::destroyRkUserData();
        user = RkUserData::getRkUserData();
        user->SaveUserData();
        if (files.getStringFromFile(path) != first) {
            engine::log("fuzz: the player file changed on its way through a load");
            std::abort();
        }
        user->resetData();
        user->SaveUserData();
    }
    RkUserData::destroyRkUserData();
    RkTimeSource::set(nullptr);
    return 0;
}

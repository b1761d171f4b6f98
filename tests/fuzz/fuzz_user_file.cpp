// A player file as found on disk at start-up (cut short, damaged or
// hostile): loaded and bound by the player store, a second of upkeep,
// saved, and loaded once more from what was saved.
#include "Classes/Utility/RkTimeSource.h"
#include "Classes/data/RkUserData.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& writable = fuzz::freshWritable();
    engine::FileUtils::getInstance().writeStringToFile(fuzz::text(data, size),
                                                       writable + "user.xml");
    RkTimeSource::set([] { return static_cast<time_t>(1700000000); });
    RkUserData* user = RkUserData::getRkUserData();
    user->resetData();
    user->SaveUserData();
    RkUserData::destroyRkUserData();
    RkUserData::getRkUserData()->resetData();
    RkUserData::destroyRkUserData();
    RkTimeSource::set(nullptr);
    return 0;
}

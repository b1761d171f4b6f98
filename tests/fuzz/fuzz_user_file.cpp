// A player file as found on disk at start-up (cut short, damaged or
// hostile): loaded and bound by the player store, a second of upkeep,
// saved, and loaded once more from what was saved.
#include "Classes/Utility/RkTimeSource.h"
#include "Classes/data/RkUserData.h"
#include "engine/Log.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/RkTestAssetRoot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RkTestAssetRoot env("rk-fuzz-user-", RK_RES_DIR);
    env.writeWritable("user.xml", fuzz::text(data, size));
    RkTimeSource::set([] { return static_cast<time_t>(1700000000); });
    RkUserData* user = RkUserData::getRkUserData();
    user->resetData();
    user->SaveUserData();
    RkUserData::destroyRkUserData();
    RkUserData::getRkUserData()->resetData();
    RkTimeSource::set(nullptr);
    engine::LogCapture::clear();
    return 0;
}

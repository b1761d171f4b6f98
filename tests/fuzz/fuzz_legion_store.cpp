// The stand-in server's legion file ("legions.json") found in its state
// directory: loaded, every legion looked up and described as the legion
// messages do, a legion made and one dissolved (each change saves the
// file, as the handlers do), then loaded again by a fresh store, which must
// read back what was saved.
#include <rapidjson/document.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/TempDir.h"
#include "server/LegionStore.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Each legion's id, members and applicants as the legion reply shows them,
// or that it is gone.
std::vector<std::string> described(LegionStore& store, const std::vector<int>& ids) {
    std::vector<std::string> out;
    for (int id : ids) {
        const Legion* legion = store.find(id);
        if (!legion) {
            out.push_back("gone " + std::to_string(id));
            continue;
        }
        rapidjson::Document doc;
        LegionStore::describe(*legion, legion->leader, doc);
        out.push_back(std::to_string(id) + " " + std::to_string(doc["teammates"].Size()) + " " +
                      std::to_string(doc["ApplyFor"].Size()) + " " + legion->name);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::LogCapture::setEchoToStdout(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::TempDir state("rk-fuzz-legions-");
    state.write("legions.json", fuzz::text(data, size));
    const std::string missingFixture = state.path() + "no-fixture.json";
    LegionStore store(state.path(), missingFixture);
    store.load();
    if (!store.usable()) {
        // An unreadable file is kept as it was, never written over.
        if (store.save() || state.read("legions.json") != fuzz::text(data, size)) {
            engine::log("fuzz: an unreadable legion file was written over");
            std::abort();
        }
        engine::LogCapture::clear();
        return 0;
    }
    // The store cannot list its legions; the first few ids and the sample
    // stand for them. Each is looked up as the legion messages do.
    std::vector<int> ids = {1, 2, 3};
    const Legion* sample = store.sample();
    if (sample) ids.push_back(sample->id);
    for (int id : ids) {
        const Legion* legion = store.find(id);
        if (!legion) continue;
        store.ofMember(legion->leader);
        store.positionOf(legion->leader);
        for (const LegionPerson& person : legion->members) store.positionOf(person.id);
        for (const LegionPerson& person : legion->applicants) store.ofApplicant(person.id);
    }
    const Legion& made =
        store.create(LegionPerson{"fuzz_leader", "Fuzz", "image/jt_head/1.png"}, "Fuzzers");
    ids.push_back(made.id);
    store.save();
    if (sample && sample->id != made.id) {
        store.dissolve(sample->id);
        store.save();
    }
    const std::vector<std::string> before = described(store, ids);
    LegionStore again(state.path(), missingFixture);
    again.load();
    if (!again.usable() || described(again, ids) != before) {
        engine::log("fuzz: the legion file did not read back as it was saved");
        std::abort();
    }
    engine::LogCapture::clear();
    return 0;
}

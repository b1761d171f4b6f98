// The headless program's script, the key-value store's file and the
// remembered-password entry. The first byte picks the reader:
//   0  a script, parsed line by line;
//   1  the key-value store's file as found in the writable directory,
//      loaded, read, changed (which saves it) and loaded again;
//   2  a remembered-password entry and (after a NUL) the key file beside
//      it, opened, and a password sealed and opened with whatever key is
//      left.
//   3  a battle inputs file, as `rk_headless --inputs` reads it.
#include <cstdlib>

#include "Classes/online/RkPasswordVault.h"
#include "app/RkBattleRunner.h"
#include "app/RkPlayScript.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/TempDir.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void script(const std::string& source) {
    RkPlayScript parsed;
    std::string error;
    RkPlayScript::parse(source, "fuzz.txt", parsed, error);
}

void keyValueFile(const std::string& bytes) {
    engine::TempDir dir("rk-fuzz-kv-");
    dir.write(engine::KeyValueStore::kFileName, bytes);
    std::string kept;
    {
        engine::KeyValueStore store(dir.path());
        kept = store.getString("userName");
        store.setString("password", "sealed");
    }
    engine::KeyValueStore again(dir.path());
    if (again.getString("userName") != kept || again.getString("password") != "sealed") {
        engine::log("fuzz: the key-value store lost an entry on its way through a save");
        std::abort();
    }
}

void password(const std::vector<std::string>& input) {
    engine::TempDir dir("rk-fuzz-vault-");
    if (input.size() > 1) dir.write(RkPasswordVault::keyFileName(), input[1]);
    RkPasswordVault vault(dir.path());
    vault.unprotect(input[0]);
    const std::string stored = vault.protect("hunter2");
    if (!stored.empty() && vault.unprotect(stored) != std::optional<std::string>("hunter2")) {
        engine::log("fuzz: a sealed password did not open again");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return -1;
    engine::LogCapture::setEchoToStdout(false);
    const std::string rest = fuzz::text(data + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            script(rest);
            break;
        case 1:
            keyValueFile(rest);
            break;
        case 2:
            password(fuzz::parts(rest, 2));
            break;
        default: {
            std::vector<RkBattleInput> inputs;
            std::string error;
            RkBattleRunner::parseInputs(rest, inputs, error);
            break;
        }
    }
    engine::LogCapture::clear();
    return 0;
}

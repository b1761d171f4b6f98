/*
 * Keeps the accounts in a map ordered by id and mirrors each one to a JSON file of its own. load
 * fills the map through readAccount, find and create hand out pointers into it, and a change made
 * through such a pointer reaches the disk when save is called for that account. With an empty
 * state directory, load and save succeed without touching the disk. Sessions are not part of the
 * file.
 */
#include "server/PlayerStore.h"

#include <sodium.h>

#include <filesystem>

#include "engine/Log.h"
#include "server/JsonText.h"

namespace {

const char kFilePrefix[] = "player_";
const char kFileSuffix[] = ".json";

// Ids are chosen by players, so they never become part of a path as they
// are: the file name carries their hexadecimal form.
std::string hexOf(const std::string& text) {
    static const char* const hex = "0123456789abcdef";
    std::string out;
    // The unsigned type keeps bytes above 0x7F from giving a negative index. The high half of a
    // byte comes first, so "a1" becomes "6131".
    for (unsigned char c : text) {
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 0x0F]);
    }
    return out;
}

// The legion value of a new account, and of a stored one whose file has no "legion" object.
rapidjson::Document defaultLegion() {
    rapidjson::Document legion;
    legion.SetObject();
    legion.AddMember("state", 0, legion.GetAllocator());
    return legion;
}

}  // namespace

PlayerStore::PlayerStore(PlayerStoreOptions options) : _options(std::move(options)) {}

std::string PlayerStore::pathFor(const std::string& id) const {
    // With the directory "state" and the id "ab" this gives "state/player_6162.json".
    return _options.stateDir + "/" + kFilePrefix + hexOf(id) + kFileSuffix;
}

bool PlayerStore::load() {
    if (_options.stateDir.empty()) return true;
    std::error_code error;
    std::filesystem::create_directories(_options.stateDir, error);
    if (error) {
        engine::log("server: cannot create state directory %s: %s", _options.stateDir.c_str(),
                    error.message().c_str());
        return false;
    }
    std::filesystem::directory_iterator it(_options.stateDir, error);
    if (error) {
        engine::log("server: cannot list state directory %s: %s", _options.stateDir.c_str(),
                    error.message().c_str());
        return false;
    }
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) break;
        std::string name = it->path().filename().string();
        // rfind from position 0 tests the start of the name. sizeof counts the terminating zero of
        // the suffix, so the comparison covers the last 5 characters. Names without both ends are
        // passed over without a log line.
        bool isAccount = name.rfind(kFilePrefix, 0) == 0 && name.size() > sizeof(kFileSuffix) &&
                         name.compare(name.size() - (sizeof(kFileSuffix) - 1), std::string::npos,
                                      kFileSuffix) == 0;
        if (isAccount && !readAccount(it->path().string())) {
            engine::log("server: skipped unreadable account file %s", name.c_str());
        }
    }
    engine::log("server: %zu account(s) loaded from %s", _accounts.size(),
                _options.stateDir.c_str());
    return true;
}

bool PlayerStore::readAccount(const std::string& path) {
    rapidjson::Document doc;
    if (!json_text::parseObjectFile(path, doc)) return false;
    auto account = std::make_unique<PlayerAccount>();
    account->id = json_text::getString(doc, "id");
    account->passwordHash = json_text::getString(doc, "passwordHash");
    auto record = doc.FindMember("record");
    auto legion = doc.FindMember("legion");
    auto battleState = doc.FindMember("battleState");
    auto payOrders = doc.FindMember("payOrders");
    // Without an id, a password hash and a record object there is no usable account. The other
    // members are optional.
    if (account->id.empty() || account->passwordHash.empty() || record == doc.MemberEnd() ||
        !record->value.IsObject()) {
        return false;
    }
    // The copy goes into the account's own allocator, because doc and its memory are gone when
    // this method returns.
    account->record.CopyFrom(record->value, account->record.GetAllocator());
    if (legion != doc.MemberEnd() && legion->value.IsObject()) {
        account->legion.CopyFrom(legion->value, account->legion.GetAllocator());
    } else {
        account->legion = defaultLegion();
    }
    if (battleState != doc.MemberEnd() && battleState->value.IsObject())
        account->battleState.CopyFrom(battleState->value, account->battleState.GetAllocator());
    if (payOrders != doc.MemberEnd() && payOrders->value.IsArray())
        account->payOrders.CopyFrom(payOrders->value, account->payOrders.GetAllocator());
    std::string id = account->id;
    // The key is the id stored inside the file, not the one in the file name.
    _accounts[id] = std::move(account);
    return true;
}

void PlayerStore::forEach(const std::function<void(const PlayerAccount&)>& fn) const {
    for (const auto& account : _accounts) fn(*account.second);
}

PlayerAccount* PlayerStore::find(const std::string& id) {
    auto it = _accounts.find(id);
    return it == _accounts.end() ? nullptr : it->second.get();
}

PlayerAccount* PlayerStore::create(const std::string& id, const std::string& passwordHash,
                                   rapidjson::Document record) {
    if (find(id) != nullptr) return nullptr;
    auto account = std::make_unique<PlayerAccount>();
    account->id = id;
    account->passwordHash = passwordHash;
    account->record = std::move(record);
    account->legion = defaultLegion();
    // Written before it enters the map, so a failed write leaves no account in memory and the id
    // stays free.
    if (!save(*account)) return nullptr;
    // The pointer stays valid after the move, since the map takes over ownership and the account
    // itself does not change its address.
    PlayerAccount* result = account.get();
    _accounts[id] = std::move(account);
    return result;
}

std::string PlayerStore::openSession(PlayerAccount& account) {
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof(bytes));
    // 16 random bytes give 32 hexadecimal digits, plus one place for the terminating zero.
    char hex[sizeof(bytes) * 2 + 1];
    sodium_bin2hex(hex, sizeof(hex), bytes, sizeof(bytes));
    // New sessions join at the back and the oldest leave from the front. With a limit of 8, the
    // ninth login ends the first session.
    account.sessions.emplace_back(hex);
    while (account.sessions.size() > _options.maxSessions) account.sessions.pop_front();
    return account.sessions.back();
}

bool PlayerStore::save(const PlayerAccount& account) const {
    if (_options.stateDir.empty()) return true;
    rapidjson::Document doc;
    doc.SetObject();
    auto& alloc = doc.GetAllocator();
    json_text::setString(doc, "id", account.id, alloc);
    json_text::setString(doc, "passwordHash", account.passwordHash, alloc);
    doc.AddMember("record", rapidjson::Value(account.record, alloc), alloc);
    doc.AddMember("legion", rapidjson::Value(account.legion, alloc), alloc);
    // A null battleState or payOrders is left out of the file, and readAccount then leaves it null
    // again.
    if (account.battleState.IsObject())
        doc.AddMember("battleState", rapidjson::Value(account.battleState, alloc), alloc);
    if (account.payOrders.IsArray())
        doc.AddMember("payOrders", rapidjson::Value(account.payOrders, alloc), alloc);
    return json_text::writeFileAtomically(pathFor(account.id), json_text::write(doc));
}

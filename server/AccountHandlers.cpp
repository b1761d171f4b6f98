#include "server/AccountHandlers.h"

#include <sodium.h>

#include <chrono>
#include <ctime>

#include "server/GameServer.h"
#include "server/JsonText.h"

namespace {

constexpr size_t kMaxIdBytes = 64;
constexpr size_t kMaxPwdBytes = 128;
constexpr size_t kMaxNicknameBytes = 48;

bool hasControlBytes(const std::string& text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

std::string randomNickname() {
    static const char* const words[] = {"Eagle", "Falcon", "Wolf", "Tiger",
                                        "Hawk",  "Bear",   "Fox",  "Lynx"};
    const uint32_t wordCount = sizeof(words) / sizeof(words[0]);
    return std::string(words[randombytes_uniform(wordCount)]) +
           std::to_string(1000 + randombytes_uniform(9000));
}

// The daily sign-in cycle of a new player starts on the day of
// registration (UTC), in the "%d-%d-%d" form the game reads.
std::string today() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    return std::to_string(utc.tm_year + 1900) + "-" + std::to_string(utc.tm_mon + 1) + "-" +
           std::to_string(utc.tm_mday);
}

// The account replies carry the record itself as "value" (an object),
// with the user id and the session's signing value beside its members.
ServerReply sessionReply(const PlayerAccount& account, const std::string& sign) {
    rapidjson::Document value;
    value.CopyFrom(account.record, value.GetAllocator());
    json_text::setString(value, "id", account.id, value.GetAllocator());
    json_text::setString(value, "sign", sign, value.GetAllocator());
    return ServerReply::withValue(json_text::write(value));
}

ServerReply login(MessageContext& context) {
    const std::string& id = *context.form.get("id");
    PlayerAccount* account = context.store.find(id);
    if (account == nullptr) return ServerReply::refused("unknown user");
    if (!context.store.checkPassword(*account, *context.form.get("pwd"))) {
        return ServerReply::refused("wrong password");
    }
    return sessionReply(*account, context.store.openSession(*account));
}

ServerReply registration(MessageContext& context) {
    const std::string& id = *context.form.get("id");
    const std::string& pwd = *context.form.get("pwd");
    if (id.empty() || id.size() > kMaxIdBytes || hasControlBytes(id))
        return ServerReply::refused("invalid user id");
    if (pwd.empty() || pwd.size() > kMaxPwdBytes) return ServerReply::refused("invalid password");
    if (context.store.find(id) != nullptr) return ServerReply::refused("user id already taken");
    rapidjson::Document record;
    record.CopyFrom(context.playerTemplate, record.GetAllocator());
    json_text::setString(record, "id", id, record.GetAllocator());
    json_text::setString(record, "name", randomNickname(), record.GetAllocator());
    json_text::setString(record, "signDate", today(), record.GetAllocator());
    PlayerAccount* account = context.store.create(id, pwd, std::move(record));
    if (account == nullptr) return ServerReply::refused("the account could not be created");
    return sessionReply(*account, context.store.openSession(*account));
}

std::string resultText(int code, const std::string& msg) {
    return "{\"code\":" + std::to_string(code) + ",\"msg\":" + json_text::quote(msg) + "}";
}

bool isHeadPicture(const std::string& icon) {
    const std::string suffix = ".png";
    if (icon.size() <= suffix.size() || icon.size() > suffix.size() + 3) return false;
    for (size_t i = 0; i + suffix.size() < icon.size(); ++i) {
        if (icon[i] < '0' || icon[i] > '9') return false;
    }
    return icon.compare(icon.size() - suffix.size(), suffix.size(), suffix) == 0;
}

ServerReply setNickname(MessageContext& context) {
    std::string name = json_text::getString(*context.msg, "name");
    std::string icon = json_text::getString(*context.msg, "icon");
    if (name.empty() || name.size() > kMaxNicknameBytes || hasControlBytes(name)) {
        return ServerReply::withText(resultText(0, "invalid nickname"));
    }
    if (!isHeadPicture(icon)) return ServerReply::withText(resultText(0, "invalid avatar"));
    rapidjson::Document& record = context.account->record;
    json_text::setString(record, "name", name, record.GetAllocator());
    json_text::setString(record, "res", "image/jt_head/" + icon, record.GetAllocator());
    context.changed = true;
    return ServerReply::withText(resultText(1, ""));
}

ServerReply suggestNickname(MessageContext&) {
    return ServerReply::withText("{\"code\":1,\"Name\":" + json_text::quote(randomNickname()) +
                                 "}");
}

}  // namespace

void registerAccountHandlers(GameServer& server) {
    server.registerHandler(GameServer::kLoginType, login);
    server.registerHandler(GameServer::kRegisterType, registration);
    server.registerHandler(300044, setNickname);
    server.registerHandler(300046, suggestNickname);
}

/*
 * Answers login, registration and two nickname messages for a game server. Handlers that take
 * input check it before they change any state, then build a ServerReply. Login and registration
 * both end in sessionReply with the value openSession returns, while the nickname handlers answer
 * with a small JSON text holding a code. registerAccountHandlers ties the handlers to their
 * message types and is the one function visible outside.
 */
#include "server/AccountHandlers.h"

#include <sodium.h>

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

// Well-formed UTF-8: no stray continuation bytes, overlong forms,
// surrogates or code points past U+10FFFF. The nickname goes into the
// player's files as it stands, so anything else would leave them unreadable.
bool isUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t extra;
        unsigned int code;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            code = lead & 0x07;
        } else {
            // Continuation bytes without a lead, 0xC0 and 0xC1 (which could only start overlong
            // forms) and everything from 0xF5 up end here.
            return false;
        }
        // The lead and its continuation bytes must all fit: a three-byte lead as the last byte
        // leaves 1 <= 2 and is refused before text[i + k] is read.
        if (text.size() - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0xC0 | 0x29 =
            // 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        const unsigned int smallest[] = {0, 0x80, 0x800, 0x10000};
        // The lead byte alone can't rule these out: E0 80 80 decodes to 0, below the 0x800 a
        // three-byte form needs, and ED A0 80 decodes to the surrogate 0xD800.
        if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string randomNickname() {
    static const char* const words[] = {"Eagle", "Falcon", "Wolf", "Tiger",
                                        "Hawk",  "Bear",   "Fox",  "Lynx"};
    const uint32_t wordCount = sizeof(words) / sizeof(words[0]);
    // The upper bound of randombytes_uniform is exclusive, so the number runs from 1000 to 9999
    // and always has four digits; index 2 with 234 gives "Wolf1234".
    return std::string(words[randombytes_uniform(wordCount)]) +
           std::to_string(1000 + randombytes_uniform(9000));
}

// The daily sign-in cycle of a new player starts on the day of
// registration (UTC), in the "%d-%d-%d" form the game reads.
std::string today(std::time_t now) {
    std::tm utc{};
    gmtime_r(&now, &utc);
    // tm_year counts from 1900 and tm_mon from 0, so March is 2 + 1 = 3. Nothing is padded with
    // zeros.
    return std::to_string(utc.tm_year + 1900) + "-" + std::to_string(utc.tm_mon + 1) + "-" +
           std::to_string(utc.tm_mday);
}

// The account replies carry the record itself as "value" (an object),
// with the user id and the session's signing value beside its members.
ServerReply sessionReply(const PlayerAccount& account, const std::string& sign) {
    rapidjson::Document value;
    // A deep copy, so that the signing value reaches the reply but never the stored record.
    value.CopyFrom(account.record, value.GetAllocator());
    json_text::setString(value, "id", account.id, value.GetAllocator());
    json_text::setString(value, "sign", sign, value.GetAllocator());
    return ServerReply::withValue(json_text::write(value));
}

ServerReply login(MessageContext& context) {
    const std::string& id = context.form.text("id");
    PlayerAccount* account = context.store.find(id);
    if (account == nullptr) return ServerReply::refused("unknown user");
    // The comparison was made before the handler ran; only its outcome is read here.
    if (!context.passwordMatches) return ServerReply::refused("wrong password");
    return sessionReply(*account, context.store.openSession(*account));
}

ServerReply registration(MessageContext& context) {
    const std::string& id = context.form.text("id");
    const std::string& pwd = context.form.text("pwd");
    if (id.empty() || id.size() > kMaxIdBytes || hasControlBytes(id))
        return ServerReply::refused("invalid user id");
    if (pwd.empty() || pwd.size() > kMaxPwdBytes) return ServerReply::refused("invalid password");
    if (context.store.find(id) != nullptr) return ServerReply::refused("user id already taken");
    rapidjson::Document record;
    // Copied so that the template stays unchanged for the next registration. The strings set below
    // live in the copy's own allocator, which moves into the store along with the record.
    record.CopyFrom(context.playerTemplate, record.GetAllocator());
    json_text::setString(record, "id", id, record.GetAllocator());
    json_text::setString(record, "name", randomNickname(), record.GetAllocator());
    json_text::setString(record, "signDate", today(context.now), record.GetAllocator());
    // An empty hash means there is nothing to check a later login against, so registration stops
    // before create and no account is left behind.
    if (context.passwordHash.empty()) return ServerReply::refused("the password could not be kept");
    PlayerAccount* account = context.store.create(id, context.passwordHash, std::move(record));
    if (account == nullptr) return ServerReply::refused("the account could not be created");
    return sessionReply(*account, context.store.openSession(*account));
}

std::string resultText(int code, const std::string& msg) {
    return "{\"code\":" + std::to_string(code) + ",\"msg\":" + json_text::quote(msg) + "}";
}

bool isHeadPicture(const std::string& icon) {
    const std::string suffix = ".png";
    // Leaves room for one to three digits: "12.png" has 6 bytes and passes, ".png" and "1234.png"
    // do not. With digits alone before the suffix, the name can't add a path separator to the
    // picture path built in setNickname.
    if (icon.size() <= suffix.size() || icon.size() > suffix.size() + 3) return false;
    for (size_t i = 0; i + suffix.size() < icon.size(); ++i) {
        if (icon[i] < '0' || icon[i] > '9') return false;
    }
    return icon.compare(icon.size() - suffix.size(), suffix.size(), suffix) == 0;
}

ServerReply setNickname(MessageContext& context) {
    std::string name = json_text::getString(context.message(), "name");
    std::string icon = json_text::getString(context.message(), "icon");
    // The limit counts bytes, not characters: 48 bytes hold 16 three-byte code points. Name and
    // icon are both checked before the record is touched, so a refusal leaves the old pair intact.
    if (name.empty() || name.size() > kMaxNicknameBytes || hasControlBytes(name) || !isUtf8(name)) {
        return ServerReply::withText(resultText(0, "invalid nickname"));
    }
    if (!isHeadPicture(icon)) return ServerReply::withText(resultText(0, "invalid avatar"));
    rapidjson::Document& record = context.account->record;
    json_text::setString(record, "name", name, record.GetAllocator());
    json_text::setString(record, "res", "image/jt_head/" + icon, record.GetAllocator());
    // Tells the caller that the record was altered; the refusals above return without setting it.
    context.changed = true;
    return ServerReply::withText(resultText(1, ""));
}

ServerReply suggestNickname(MessageContext&) {
    // Nothing is stored: the suggestion becomes the player's name only when it is sent back
    // through setNickname.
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

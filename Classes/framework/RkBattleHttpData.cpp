/*
 * Builds request addresses and signed form bodies from four stored strings: two base addresses,
 * the user id and the signing value. An address is a base plus a fixed path with the language
 * suffix filled in. A message body is signed over the plain values first and percent-encoded
 * afterwards. Results are put together anew on each call, so a changed setting shows in the next
 * one, and the id and signing value must be set before a body is built.
 */
#include "Classes/framework/RkBattleHttpData.h"

#include "Classes/Utility/RkMD5.h"
#include "engine/Os.h"

namespace {
const char* const kServerPath = "/simple-server%s/";
const char* const kHelpPath = "/GMTools%s/UIHelpServlet";
const char* const kPathSuffix = "_en";

// The path with the language suffix put in place of its "%s".
std::string withSuffix(const char* pattern) {
    // "/simple-server%s/" becomes "/simple-server_en/". Only the first "%s" is replaced, and a
    // pattern without one comes back unchanged.
    std::string path = pattern;
    size_t at = path.find("%s");
    if (at != std::string::npos) {
        path.replace(at, 2, kPathSuffix);
    }
    return path;
}

// A base address is kept without a trailing "/" so paths join cleanly.
std::string trimBase(const std::string& url) {
    std::string base = url;
    // The loop removes repeated slashes too: "base//" becomes "base". A string of slashes alone
    // ends up empty.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base;
}
}  // namespace

RkBattleHttpData* RkBattleHttpData::getHttpData() {
    static RkBattleHttpData data;
    return &data;
}

// The default address does not pass through trimBase(), so it has to be written without a trailing
// slash.
RkBattleHttpData::RkBattleHttpData()
    : _serverBaseUrl(defaultBaseUrl()), _webBaseUrl(defaultBaseUrl()) {}

void RkBattleHttpData::setServerBaseUrl(const std::string& url) {
    _serverBaseUrl = trimBase(url);
}

void RkBattleHttpData::setWebBaseUrl(const std::string& url) {
    _webBaseUrl = trimBase(url);
}

// The path brings both its leading and its trailing slash, so an endpoint is given without one:
// "login.do" yields the base followed by "/simple-server_en/login.do".
std::string RkBattleHttpData::serverAddress(const char* endpoint) const {
    return _serverBaseUrl + withSuffix(kServerPath) + endpoint;
}

std::string RkBattleHttpData::getLoginUrl() const {
    return serverAddress("login.do");
}
std::string RkBattleHttpData::getRegisterUrl() const {
    return serverAddress("register.do");
}
std::string RkBattleHttpData::getSendUrl() const {
    return serverAddress("send.do");
}
std::string RkBattleHttpData::getVersionUrl() const {
    return serverAddress("xmlsafedata.do");
}
std::string RkBattleHttpData::getFileUrl() const {
    return serverAddress("xmlcontent.do");
}

std::string RkBattleHttpData::helpPageAddress(int pageType) const {
    // The query value is percent-encoded like a form value, so quotes and
    // braces of the JSON arrive intact.
    std::string msg = "{\"id\":\"" + _userId + "\",\"sign\":\"" + _signValue + "\"}";
    return _webBaseUrl + withSuffix(kHelpPath) + "?msg=" + encodeFormValue(msg) +
           "&type=" + std::to_string(pageType) +
           "&time=" + std::to_string(static_cast<long>(engine::os::now()));
}

std::string RkBattleHttpData::getCreateLegionUrl() const {
    return helpPageAddress(2001);
}
std::string RkBattleHttpData::getJoinLegionUrl() const {
    return helpPageAddress(2002);
}
std::string RkBattleHttpData::getPandect() const {
    return helpPageAddress(3001);
}

std::string RkBattleHttpData::getSignature(const std::string& type, long now) const {
    // The order is fixed by the signature: id "7", type "3", signing value "k" and time 100 give
    // "73k100" as the text to hash.
    std::string signed_text = _userId + type + _signValue + std::to_string(now);
    return RkMD5(signed_text).toString();
}

std::string RkBattleHttpData::getSendData(const std::string& msg, const std::string& type) const {
    // The clock is read once here, so the signed time and the time field agree even when a second
    // ticks over.
    return getSendDataAt(msg, type, static_cast<long>(engine::os::now()));
}

std::string RkBattleHttpData::getSendDataAt(const std::string& msg, const std::string& type,
                                            long now) const {
    std::string sign = getSignature(type, now);
    return "type=" + encodeFormValue(type) + "&name=" + encodeFormValue(_userId) +
           "&msg=" + encodeFormValue(msg) + "&sign=" + encodeFormValue(sign) +
           "&time=" + std::to_string(now);
}

std::string RkBattleHttpData::encodeFormValue(const std::string& value) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    // In the worst case each byte turns into three characters, so the string never has to grow in
    // the loop.
    out.reserve(value.size() * 3);
    // Reading the bytes as unsigned keeps values above 127 positive; a negative one would index
    // outside the hex table below.
    for (unsigned char c : value) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            // "&" is 0x26, so the high half gives "2", the low half "6", and the result is "%26".
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

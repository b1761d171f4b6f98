#pragma once

#include <string>

// Addresses of the game server and of the help pages, the session's user id
// and signing value, and the signed form body of every game message.
//
// Both base addresses are settings ("http://127.0.0.1:8080" by default) so
// a build or the headless program can point the game at another server;
// the fixed paths follow them. The signing value is a session secret: it is
// never written to a log line.
class RkBattleHttpData {
public:
    static RkBattleHttpData* getHttpData();

    static const char* defaultBaseUrl() { return "http://127.0.0.1:8080"; }

    void setServerBaseUrl(const std::string& url);
    const std::string& getServerBaseUrl() const { return _serverBaseUrl; }
    void setWebBaseUrl(const std::string& url);
    const std::string& getWebBaseUrl() const { return _webBaseUrl; }

    void setUserId(const std::string& id) { _userId = id; }
    const std::string& getUserId() const { return _userId; }
    void setSignValue(const std::string& sign) { _signValue = sign; }
    const std::string& getSignValue() const { return _signValue; }

    std::string getLoginUrl() const;
    std::string getRegisterUrl() const;
    std::string getSendUrl() const;
    std::string getVersionUrl() const;
    std::string getFileUrl() const;

    std::string getCreateLegionUrl() const;
    std::string getJoinLegionUrl() const;
    std::string getPandect() const;

    // The form body "type=..&name=..&msg=..&sign=..&time=.." of a game
    // message. The signature is the MD5 of user id, type, signing value and
    // time joined without separators, computed over the plain values; every
    // value is then percent-encoded so that text typed by the player (a "&"
    // or "=" inside msg) can neither add nor change a field.
    std::string getSendData(const std::string& msg, const std::string& type) const;
    // The same at a given time (the signature and the body share it).
    std::string getSendDataAt(const std::string& msg, const std::string& type, long now) const;
    std::string getSignature(const std::string& type, long now) const;

    // application/x-www-form-urlencoded form of one value: unreserved bytes
    // (letters, digits, "-", ".", "_", "~") stay, every other byte (a blank
    // too) becomes "%XX" in upper-case hex.
    static std::string encodeFormValue(const std::string& value);

private:
    RkBattleHttpData();
    std::string serverAddress(const char* endpoint) const;
    std::string helpPageAddress(int pageType) const;

    std::string _serverBaseUrl;
    std::string _webBaseUrl;
    std::string _userId;
    std::string _signValue;
};

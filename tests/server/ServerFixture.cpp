/*
 * Runs a game server inside the test process and talks to it over loopback HTTP. SetUp() makes the
 * directories and starts the server, and TearDown() stops it. The account and game helpers build a
 * signed form, send it through postJson() and post(), and hand back the parsed reply. The record
 * helpers skip HTTP and reach the account through withAccount() on the same server object.
 */
#include "tests/server/ServerFixture.h"

#include <sodium.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Classes/Utility/RkMD5.h"
#include "engine/Log.h"
#include "server/FormFields.h"
#include "server/JsonText.h"

void ServerFixture::SetUp() {
    engine::LogCapture::setEchoToStdout(false);
    ASSERT_TRUE(_root.ok());
    // The names are appended without a slash, so path() has to end in one; otherwise both
    // directories would land beside the temporary one.
    _dataDir = _root.path() + "data";
    _stateDir = _root.path() + "state";
    std::filesystem::create_directories(_dataDir);
    startServer();
}

void ServerFixture::TearDown() {
    stopServer();
}

void ServerFixture::startServer() {
    GameServerOptions options;
    options.dataDir = _dataDir;
    options.stateDir = _stateDir;
    options.pwhashOpsLimit = crypto_pwhash_OPSLIMIT_MIN;
    options.pwhashMemLimit = crypto_pwhash_MEMLIMIT_MIN;
    // Call stopServer() before starting again: the assignment builds the new server before it
    // destroys the old one, and both use the same directories. The minimum hash limits above keep
    // registering and logging in quick.
    _server = std::make_unique<GameServer>(options);
    ASSERT_TRUE(_server->start());
    ASSERT_GT(_server->port(), 0);
}

void ServerFixture::stopServer() {
    if (_server) _server->stop();
    _server.reset();
}

httplib::Result ServerFixture::post(const std::string& endpoint, const std::string& body) {
    httplib::Client client("127.0.0.1", _server->port());
    client.set_read_timeout(5, 0);
    return client.Post(("/simple-server_en/" + endpoint).c_str(), body,
                       "application/x-www-form-urlencoded");
}

rapidjson::Document ServerFixture::postJson(const std::string& endpoint, const std::string& body) {
    rapidjson::Document doc;
    httplib::Result result = post(endpoint, body);
    EXPECT_TRUE(result) << "no reply from " << endpoint;
    if (!result) {
        // An empty object lets callers look up members after a failed request, which rapidjson
        // does not allow on a null document.
        doc.SetObject();
        return doc;
    }
    EXPECT_TRUE(json_text::parse(result->body, doc) && doc.IsObject()) << result->body;
    if (!doc.IsObject()) doc.SetObject();
    return doc;
}

std::string ServerFixture::accountBody(int type, const std::string& id, const std::string& pwd,
                                       const std::string& time) {
    std::string typeText = std::to_string(type);
    // The hash covers the raw values, before percent-encoding, joined without separators: type
    // 160002, id x and time 1 give 160002x, then pwd, then 1. pwd is already the MD5 text of the
    // password when it comes from registerUser() or loginUser().
    std::string sign = RkMD5(typeText + id + pwd + time).toString();
    std::string body = "type=" + typeText + "&id=" + encodeValue(id) + "&pwd=" + encodeValue(pwd);
    if (type == GameServer::kRegisterType) body += "&name=&code=";
    return body + "&time=" + time + "&sign=" + sign;
}

rapidjson::Document ServerFixture::registerUser(const std::string& id, const std::string& pwd) {
    return postJson("register.do", accountBody(GameServer::kRegisterType, id, RkMD5(pwd).toString(),
                                               "1700000000"));
}

rapidjson::Document ServerFixture::loginUser(const std::string& id, const std::string& pwd) {
    return postJson("login.do",
                    accountBody(GameServer::kLoginType, id, RkMD5(pwd).toString(), "1700000001"));
}

std::string ServerFixture::signIn(const std::string& id, const std::string& pwd) {
    // No login form is sent; the session's sign comes from the register reply, and a reply without
    // a value object gives an empty string.
    rapidjson::Document reply = registerUser(id, pwd);
    EXPECT_EQ(json_text::getInt(reply, "code"), 1) << json_text::write(reply);
    auto value = reply.FindMember("value");
    if (value == reply.MemberEnd() || !value->value.IsObject()) return "";
    return json_text::getString(value->value, "sign");
}

std::string ServerFixture::gameBody(const std::string& id, const std::string& sign,
                                    const std::string& type, const std::string& msg,
                                    const std::string& time) {
    return "type=" + type + "&name=" + encodeValue(id) + "&msg=" + encodeValue(msg) +
           "&sign=" + sign + "&time=" + time;
}

rapidjson::Document ServerFixture::send(const std::string& id, const std::string& sign, int type,
                                        const std::string& msg) {
    std::string typeText = std::to_string(type);
    std::string time = "1700000100";
    // Here the id comes before the type and the session's sign takes the place of pwd. The form
    // carries only the resulting hash, not the session's sign itself.
    return postJson("send.do", gameBody(id, RkMD5(id + typeText + sign + time).toString(), typeText,
                                        msg, time));
}

void ServerFixture::writeDataFile(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete when this
    // returns.
    std::ofstream(_dataDir + "/" + name, std::ios::binary) << text;
}

std::string encodeValue(const std::string& value) {
    return httplib::detail::encode_query_param(value);
}

rapidjson::Document parseValueText(const rapidjson::Value& reply) {
    rapidjson::Document value;
    std::string text = json_text::getString(reply, "value");
    EXPECT_TRUE(json_text::parse(text, value)) << "value is not JSON text: " << text;
    return value;
}

void ServerFixture::editRecord(const std::string& id,
                               const std::function<void(rapidjson::Document&)>& change) {
    ASSERT_TRUE(_server->withAccount(id, [&](PlayerAccount& account) {
        change(account.record);
        return true;
    }));
}

rapidjson::Document ServerFixture::storedRecord(const std::string& id) {
    rapidjson::Document copy;
    _server->withAccount(id, [&](PlayerAccount& account) {
        // A deep copy into the document's own allocator, so the result stays valid after the
        // account changes or the server stops.
        copy.CopyFrom(account.record, copy.GetAllocator());
        return false;
    });
    return copy;
}

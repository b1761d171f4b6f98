// The stand-in server's request handling, in this process over loopback:
// form bodies, percent-decoding, signature checks and handler dispatch,
// with accounts kept in a temporary state directory. The first byte picks
// what the rest is:
//   0  a raw body (second byte: the address) as any client could post it;
//   1  "TYPE\nMSG", a game message signed for a live session, so the
//      handlers themselves see the fuzzed fields (the account types too,
//      which must be refused there);
//   2  "ID\nPASSWORD", a signed login or registration (third byte's parity);
//   3  "BOUNDARY\nBODY", a multipart body (second byte: the address).
#include <httplib.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "Classes/Utility/RkMD5.h"
#include "Classes/framework/RkBattleHttpData.h"
#include "Classes/online/RkViewLogin.h"
#include "engine/Log.h"
#include "engine/TempDir.h"
#include "server/GameServer.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

const char* const kAddresses[] = {"login.do", "register.do", "send.do", "xmlsafedata.do",
                                  "xmlcontent.do"};
const char* const kPath = "/simple-server_en/";
const char* const kPilot = "fuzzpilot";

struct Server {
    engine::TempDir state{"rk-fuzz-server-"};
    std::unique_ptr<GameServer> server;
    std::unique_ptr<httplib::Client> client;
};

Server* g_server = nullptr;

std::string post(const std::string& address, const std::string& body,
                 const std::string& contentType = "application/x-www-form-urlencoded") {
    auto res = g_server->client->Post((kPath + address).c_str(), body, contentType.c_str());
    return res ? res->body : std::string();
}

std::string accountBody(int type, const std::string& id, const std::string& password) {
    return RkViewLogin::accountBody(type, id, RkMD5(password).toString(),
                                    static_cast<long>(std::time(nullptr)));
}

// The session's signing value from an account reply; empty when refused.
std::string signOf(const std::string& reply) {
    rapidjson::Document doc;
    doc.Parse(reply.c_str(), reply.size());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("value")) return "";
    const rapidjson::Value& value = doc["value"];
    if (!value.IsObject() || !value.HasMember("sign") || !value["sign"].IsString()) return "";
    return value["sign"].GetString();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::LogCapture::setEchoToStdout(false);
    g_server = new Server();
    GameServerOptions options;
    options.dataDir = std::string(RK_RES_DIR) + "/xml";
    options.stateDir = g_server->state.path() + "accounts";
    options.pwhashOpsLimit = crypto_pwhash_OPSLIMIT_MIN;
    options.pwhashMemLimit = crypto_pwhash_MEMLIMIT_MIN;
    g_server->server = std::make_unique<GameServer>(options);
    if (!g_server->server->start()) std::abort();
    g_server->client = std::make_unique<httplib::Client>("127.0.0.1", g_server->server->port());
    g_server->client->set_keep_alive(true);
    // Without it every request waits for the server's delayed acknowledgement.
    g_server->client->set_tcp_nodelay(true);
    const std::string sign =
        signOf(post("register.do", accountBody(GameServer::kRegisterType, kPilot, "secret")));
    if (sign.empty()) std::abort();
    RkBattleHttpData::getHttpData()->setUserId(kPilot);
    RkBattleHttpData::getHttpData()->setSignValue(sign);
    // Stops the server and removes its state directory when the fuzzer
    // exits, before the statics the server logs through are gone.
    std::atexit([] {
        delete g_server;
        g_server = nullptr;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return -1;
    const std::string rest = fuzz::text(data + 2, size - 2);
    const size_t cut = rest.find('\n');
    const std::string head = rest.substr(0, cut);
    const std::string tail = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
    switch (data[0] % 4) {
        case 0:
            post(kAddresses[data[1] % 5], rest);
            break;
        case 1:
            post("send.do", RkBattleHttpData::getHttpData()->getSendDataAt(
                                tail, head, static_cast<long>(std::time(nullptr))));
            break;
        case 2: {
            // Never the pilot's own account, whose session the game messages use.
            const std::string id = "f" + head;
            const bool registering = data[1] % 2 == 1;
            post(registering ? "register.do" : "login.do",
                 accountBody(registering ? GameServer::kRegisterType : GameServer::kLoginType, id,
                             tail));
            break;
        }
        default:
            post(kAddresses[data[1] % 5], tail, "multipart/form-data; boundary=" + head);
            break;
    }
    engine::LogCapture::clear();
    return 0;
}

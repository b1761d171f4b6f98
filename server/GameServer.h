#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <rapidjson/document.h>
#include <sodium.h>

#include "server/DataFiles.h"
#include "server/FaultPlan.h"
#include "server/FormFields.h"
#include "server/PaymentLedger.h"
#include "server/PlayerStore.h"
#include "server/RequestLog.h"
#include "server/ServerReply.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

struct GameServerOptions {
    std::string host = "127.0.0.1";
    // 0 picks a free port.
    int port = 0;
    // The data files of the start-up sync.
    std::string dataDir;
    // Where accounts are kept; empty keeps them in memory only.
    std::string stateDir;
    // The record every new player starts from (a JSON object).
    std::string templatePath = std::string(RK_SERVER_FIXTURES) + "/player_template.json";
    // Larger request bodies are refused.
    size_t maxBodyBytes = 256 * 1024;
    // Cost of the password hash; tests lower it to the minimum.
    unsigned long long pwhashOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    size_t pwhashMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
};

// What a message handler works on. Handlers run one at a time under the
// server's lock, so they may read and change the store freely.
struct MessageContext {
    int type = 0;
    const FormFields& form;
    // The parsed "msg" object of a game message; null for the account forms.
    const rapidjson::Value* msg = nullptr;
    // The signed-in player of a game message; null for the account forms.
    PlayerAccount* account = nullptr;
    PlayerStore& store;
    const rapidjson::Value& playerTemplate;
    // A handler that changed the account's record or legion sets this, and
    // the server writes the account.
    bool changed = false;
};

using MessageHandler = std::function<ServerReply(MessageContext&)>;

// The stand-in game server: every address of the game under
// "/simple-server_en/" and the help pages under "/GMTools_en/", over HTTP
// on loopback, with a handler per message type.
class GameServer {
public:
    static constexpr int kLoginType = 160001;
    static constexpr int kRegisterType = 160002;
    static constexpr int kFileListType = 200001;
    static constexpr int kFileContentType = 200002;

    explicit GameServer(GameServerOptions options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Loads the template and the stored accounts, binds and starts serving
    // on a thread of its own. False (with a log line) when any step fails.
    bool start();
    // Stops serving and waits for the server thread; delays in progress end.
    void stop();
    bool isRunning() const { return _thread.joinable(); }
    int port() const { return _port; }
    // "http://127.0.0.1:<port>", the base address the game is given.
    std::string baseUrl() const;

    // Adds or replaces the handler of a game message type (also of the
    // account types 160001 and 160002; the data-file types 200001 and
    // 200002 are always answered from the data directory).
    void registerHandler(int type, MessageHandler handler);

    FaultPlan& faults() { return _faults; }
    RequestLog& requests() { return _requests; }

    // Runs fn on the account under the server's lock; when fn returns true
    // the account is written. False when there is no such account.
    bool withAccount(const std::string& id, const std::function<bool(PlayerAccount&)>& fn);
    // The payment stand-in: confirms a payment of the goods code and gives
    // its fresh bill number, which one payment report may then credit.
    std::string confirmPayment(const std::string& goodsCode);
    size_t accountCount();

private:
    void installRoutes();
    void handlePost(const httplib::Request& req, httplib::Response& res, int fixedType,
                    const std::string& body);
    void handleHelpPage(const httplib::Request& req, httplib::Response& res);
    // Applies the fault due for the type; true when it answered instead of
    // the normal path.
    bool applyFault(int type, const httplib::Request& req, httplib::Response& res);
    ServerReply answer(int type, int fixedType, const FormFields& form);
    ServerReply answerAccount(int type, const FormFields& form);
    ServerReply answerGameMessage(int type, const FormFields& form);
    ServerReply answerFileContent(const FormFields& form);
    // Runs the handler of the type; the caller holds the state lock.
    ServerReply dispatchLocked(int type, const FormFields& form, const rapidjson::Value* msg,
                               PlayerAccount* account);
    void sleepFor(std::chrono::milliseconds delay);

    GameServerOptions _options;
    DataFiles _dataFiles;
    FaultPlan _faults;
    RequestLog _requests;

    std::mutex _stateMutex;
    PlayerStore _store;
    PaymentLedger _ledger;
    rapidjson::Document _template;
    std::map<int, MessageHandler> _handlers;

    std::unique_ptr<httplib::Server> _http;
    std::thread _thread;
    int _port = 0;

    std::mutex _stopMutex;
    std::condition_variable _stopSignal;
    bool _stopping = false;
};

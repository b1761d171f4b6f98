#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <rapidjson/document.h>
#include <sodium.h>

#include "server/DataFiles.h"
#include "server/FaultPlan.h"
#include "server/FormFields.h"
#include "server/HttpBounds.h"
#include "server/PasswordGate.h"
#include "server/PaymentLedger.h"
#include "server/PlayerStore.h"
#include "server/RequestLog.h"
#include "server/ServerReply.h"

class BoundedHttpServer;
namespace httplib {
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
    // The legions a state directory starts with (and the memory-only store).
    std::string legionFixturePath = std::string(RK_SERVER_FIXTURES) + "/legions.json";
    // The league's seasons, war zones and stand-in opponents.
    std::string leagueFixturePath = std::string(RK_SERVER_FIXTURES) + "/league.json";
    // The gift codes that can be redeemed (a JSON object, see RewardHandlers.h).
    std::string giftCodesPath = std::string(RK_SERVER_FIXTURES) + "/gift_codes.json";
    // The moment that decides which day of the sign-in cycle is today (by
    // the UTC calendar, as registration dates are written); empty follows the
    // server's clock. Tests fix it.
    std::function<std::time_t()> signInClock;
    // Larger request bodies are refused.
    size_t maxBodyBytes = 256 * 1024;
    // Cost of the password hash; tests lower it to the minimum.
    unsigned long long pwhashOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    size_t pwhashMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    // Hashes running at once (each takes pwhashMemLimit bytes).
    int maxConcurrentHashes = 4;
    // The server's clock: signed times are checked against it and handlers
    // that store a time read it. Called from the server's threads.
    std::function<std::time_t()> clock = [] { return std::time(nullptr); };
    // A request signed with a time further than this from the clock is
    // refused.
    int signedTimeWindowSeconds = 3600;
    // Time per request, keep-alive idle time and the connection cap.
    HttpBounds http;
    // Seeds the hero draws of 130001; none takes the system's entropy.
    std::optional<std::uint32_t> heroDrawSeed;
    // Bytes of received requests kept for requests(); 0 keeps none.
    size_t requestLogBytes = 4 * 1024 * 1024;
    // New players start with the tutorial's steps and story scenes on (the
    // settings "induction" and "scenario" at 1, whatever the template says);
    // false keeps both at 0, for runs about other features.
    bool tutorial = true;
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
    // The server's clock when the request was taken up.
    std::time_t now = 0;
    // Passwords are checked and hashed before the lock is taken: for a login
    // whether "pwd" matched the account's hash, for a registration its hash
    // (empty when it could not be made).
    bool passwordMatches = false;
    std::string passwordHash = "";

    // The "msg" object, or an empty object where there is none, so that a
    // handler reading its fields never follows a null.
    const rapidjson::Value& message() const;
};

using MessageHandler = std::function<ServerReply(MessageContext&)>;
// What a help page does for the signed-in player who loads it; runs under
// the server's lock and writes the accounts it changes.
struct HelpPageOutcome;
using PageAction = std::function<HelpPageOutcome(PlayerAccount&, PlayerStore&)>;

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
    // Adds or replaces what a help page type does when a player loads it.
    void registerPageAction(int pageType, PageAction action);
    // A check that start() runs on the loaded player template, under the
    // server's lock; when one fails the server does not start.
    void addStartCheck(std::function<bool(const rapidjson::Value& playerTemplate)> check);
    // What a good login does to the stored record before it is sent (under
    // the server's lock, on the server's clock); true when it changed it.
    using LoginUpkeep = std::function<bool(rapidjson::Document& record, std::time_t now)>;
    void setLoginUpkeep(LoginUpkeep upkeep);

    FaultPlan& faults() { return _faults; }
    RequestLog& requests() { return _requests; }

    // Runs fn on the account under the server's lock; when fn returns true
    // the account is written. False when there is no such account.
    bool withAccount(const std::string& id, const std::function<bool(PlayerAccount&)>& fn);
    // The payment stand-in: confirms a payment of the goods code and gives
    // its fresh bill number, which one payment report may then credit.
    std::string confirmPayment(const std::string& goodsCode);
    size_t accountCount();
    // Password hashes and checks running now (they run outside the lock).
    int passwordHashesRunning() const { return _passwords.running(); }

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
    // The password work of an account form, done outside the state lock.
    // A refusal when the account is held back after failed logins.
    std::optional<ServerReply> preparePassword(int type, const FormFields& form,
                                               MessageContext& context);
    bool timeInWindow(const std::string& time) const;
    ServerReply answerGameMessage(int type, const FormFields& form);
    ServerReply answerFileContent(const FormFields& form);
    // Runs the handler of the type; the caller holds the state lock.
    ServerReply dispatchLocked(MessageContext& context);
    void sleepFor(std::chrono::milliseconds delay);

    GameServerOptions _options;
    DataFiles _dataFiles;
    FaultPlan _faults;
    RequestLog _requests;

    PasswordGate _passwords;
    std::mutex _stateMutex;
    PlayerStore _store;
    PaymentLedger _ledger;
    rapidjson::Document _template;
    std::map<int, MessageHandler> _handlers;
    std::map<int, PageAction> _pageActions;
    std::vector<std::function<bool(const rapidjson::Value&)>> _startChecks;
    LoginUpkeep _loginUpkeep;

    std::unique_ptr<BoundedHttpServer> _http;
    std::thread _thread;
    int _port = 0;

    std::mutex _stopMutex;
    std::condition_variable _stopSignal;
    bool _stopping = false;
};

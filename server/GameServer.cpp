/*
 * Runs the HTTP listener and turns each form post into a log entry, a possible test fault and a
 * JSON envelope. handlePost parses the form, answer picks a branch by address, and the account and
 * game branches check signature and time before dispatchLocked runs the registered handler and
 * saves. Accounts, ledger, handlers and page actions are shared between request threads under
 * _stateMutex; _stopMutex guards only the stop flag. Handlers are registered in the constructor,
 * and start loads the template and the stores before it binds a port.
 */
#include "server/GameServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <climits>
#include <cstdlib>
#include <thread>

#include <httplib.h>

#include "engine/Log.h"
#include "server/AccountHandlers.h"
#include "server/BattleHandlers.h"
#include "server/BoundedHttpServer.h"
#include "server/BuildingHandlers.h"
#include "server/FactoryHandlers.h"
#include "server/GameTables.h"
#include "server/HelpPage.h"
#include "server/HeroHandlers.h"
#include "server/JsonText.h"
#include "server/LeagueHandlers.h"
#include "server/LegionHandlers.h"
#include "server/PlayerRecord.h"
#include "server/RequestSignature.h"
#include "server/RewardHandlers.h"
#include "server/ShopHandlers.h"
#include "server/SkillHandlers.h"
#include "server/TutorialHandlers.h"
#include "server/WeaponHandlers.h"

namespace {

const char kServerPath[] = "/simple-server_en/";

// The message type of a "type" field: a positive decimal number.
int parseType(const std::string* text) {
    // Returns 0 for anything else, which callers take as no type. Nine digits at most, so the
    // largest value, 999999999, fits an int and atoi cannot overflow.
    if (text == nullptr || text->empty() || text->size() > 9) return 0;
    for (char c : *text) {
        if (c < '0' || c > '9') return 0;
    }
    return std::atoi(text->c_str());
}

// True when a live session of the account passes check. Every session is
// tried, so the time taken does not tell which one matched.
bool anySession(const PlayerAccount& account,
                const std::function<bool(const std::string& signingValue)>& check) {
    bool found = false;
    // The check stands left of the "||": with found first, the short circuit would skip the
    // sessions after a match.
    for (const std::string& signingValue : account.sessions) found = check(signingValue) || found;
    return found;
}

void sendEnvelope(httplib::Response& res, int status, int type, const ServerReply& reply) {
    res.status = status;
    res.set_content(reply.envelope(type), "application/json");
}

// Closes the socket of the request being answered, so the client sees the
// connection end with no reply at all. The socket is only shut down here;
// the server still closes it, so its descriptor cannot be reused meanwhile.
bool shutDownConnection(const httplib::Request& req) {
    // The request gives only the ports and the peer's address, so its socket is looked for among
    // the process's open descriptors, which Linux lists in this directory.
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr) return false;
    bool found = false;
    while (dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which are not numbers.
        if (end == entry->d_name || *end != '\0') continue;
        sockaddr_in local{};
        sockaddr_in peer{};
        socklen_t localSize = sizeof(local);
        socklen_t peerSize = sizeof(peer);
        int sock = static_cast<int>(fd);
        // Files and pipes fail the call itself. A client in this same process has the two ports
        // the other way round, so its end does not match here.
        if (::getsockname(sock, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
            local.sin_family != AF_INET || ntohs(local.sin_port) != req.local_port) {
            continue;
        }
        // The listening socket shares the local port but has no peer, so it fails here and is
        // never shut down.
        if (::getpeername(sock, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0 ||
            ntohs(peer.sin_port) != req.remote_port) {
            continue;
        }
        char address[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &peer.sin_addr, address, sizeof(address));
        if (req.remote_addr != address) continue;
        ::shutdown(sock, SHUT_RDWR);
        found = true;
        break;
    }
    ::closedir(dir);
    return found;
}

}  // namespace

const rapidjson::Value& MessageContext::message() const {
    // Account messages have no msg; the shared empty object lets a handler look fields up without
    // a null test.
    static const rapidjson::Value kEmpty(rapidjson::kObjectType);
    return msg != nullptr ? *msg : kEmpty;
}

GameServer::GameServer(GameServerOptions options)
    : _options(std::move(options)),
      _dataFiles(_options.dataDir),
      _requests(_options.requestLogBytes),
      _passwords(PasswordGateOptions{_options.pwhashOpsLimit, _options.pwhashMemLimit,
                                     _options.maxConcurrentHashes}),
      _store(PlayerStoreOptions{_options.stateDir}),
      _ledger(_options.stateDir) {
    registerAccountHandlers(*this);
    registerLegionHandlers(*this, _options);
    registerLeagueHandlers(*this, _options);
    registerBattleHandlers(*this, _options.dataDir);
    registerSkillHandlers(*this, _options.dataDir);
    registerFactoryHandlers(*this, _options.dataDir);
    registerBuildingHandlers(*this, _options.dataDir);
    registerWeaponHandlers(*this, std::make_shared<GameTables>(_options.dataDir));
    registerHeroHandlers(*this, std::make_shared<GameTables>(_options.dataDir),
                         _options.heroDrawSeed);
    registerRewardHandlers(*this, _options);
    registerShopHandlers(*this, std::make_shared<GameTables>(_options.dataDir), _ledger);
    registerTutorialHandlers(*this, _options.dataDir);
}

GameServer::~GameServer() {
    // Joins the listener thread; destroying a std::thread that is still joinable would end the
    // process.
    stop();
}

std::string GameServer::baseUrl() const {
    // Uses the bound port, not the requested one, so with port 0 in the options the address is
    // right only after start.
    return "http://" + _options.host + ":" + std::to_string(_port);
}

void GameServer::registerHandler(int type, MessageHandler handler) {
    // The last registration of a type wins. Handlers run with this lock held and the mutex is not
    // recursive, so a handler must not call this or any other method that takes it.
    std::lock_guard<std::mutex> lock(_stateMutex);
    _handlers[type] = std::move(handler);
}

void GameServer::registerPageAction(int pageType, PageAction action) {
    std::lock_guard<std::mutex> lock(_stateMutex);
    _pageActions[pageType] = std::move(action);
}

void GameServer::addStartCheck(std::function<bool(const rapidjson::Value&)> check) {
    // The checks run inside start, in the order added and under this lock; one that returns false
    // stops the start.
    std::lock_guard<std::mutex> lock(_stateMutex);
    _startChecks.push_back(std::move(check));
}

bool GameServer::withAccount(const std::string& id, const std::function<bool(PlayerAccount&)>& fn) {
    std::lock_guard<std::mutex> lock(_stateMutex);
    PlayerAccount* account = _store.find(id);
    if (account == nullptr) return false;
    // fn asks for the save by returning true. The result of withAccount says only that the account
    // exists, not that it was saved.
    if (fn(*account)) _store.save(*account);
    return true;
}

std::string GameServer::confirmPayment(const std::string& goodsCode) {
    // The shop handlers use the same ledger while a message is dispatched under this lock.
    std::lock_guard<std::mutex> lock(_stateMutex);
    return _ledger.confirm(goodsCode);
}

size_t GameServer::accountCount() {
    std::lock_guard<std::mutex> lock(_stateMutex);
    return _store.size();
}

bool GameServer::start() {
    if (isRunning()) return true;
    // libsodium must be initialised before it is used. It returns 1 when that was done earlier, so
    // only a negative result is a failure.
    if (sodium_init() < 0) {
        engine::log("server: the crypto library cannot start");
        return false;
    }
    {
        // All state is loaded before the port is bound, so no request can meet an empty store, and
        // a failure here leaves no listener to take down.
        std::lock_guard<std::mutex> lock(_stateMutex);
        if (!json_text::parseObjectFile(_options.templatePath, _template)) {
            engine::log("server: player template %s is missing or not a JSON object",
                        _options.templatePath.c_str());
            return false;
        }
        // Set before the start checks run, so they see the template as new players will get it.
        for (const char* setting : {"induction", "scenario"})
            player_record::setSetting(_template, setting, _options.tutorial ? "1" : "0");
        for (const auto& check : _startChecks) {
            if (!check(_template)) return false;
        }
        if (!_store.load() || !_ledger.load()) return false;
    }
    {
        std::lock_guard<std::mutex> lock(_stopMutex);
        // An earlier stop leaves the flag set; without this, every delay after a restart would end
        // at once.
        _stopping = false;
    }
    _http = std::make_unique<BoundedHttpServer>(
        _options.http, ServerReply::refused("the server is busy").envelope(0));
    _http->set_payload_max_length(_options.maxBodyBytes);
    // Replies are small; without this each one waits for the peer's
    // delayed acknowledgement.
    _http->set_tcp_nodelay(true);
    installRoutes();
    // With port 0 the system picks a free port. Both branches report failure as a value below 1:
    // bind_to_port returns a bool, so its false is turned into -1.
    if (_options.port == 0) {
        _port = _http->bind_to_any_port(_options.host);
    } else {
        _port = _http->bind_to_port(_options.host, _options.port) ? _options.port : -1;
    }
    if (_port <= 0) {
        engine::log("server: cannot bind %s:%d", _options.host.c_str(), _options.port);
        // Drops the unbound server, so that a later start begins afresh.
        _http.reset();
        _port = 0;
        return false;
    }
    // Only the accept loop runs on the thread. Binding was done before it, so a port in use is
    // reported through the return value of start.
    _thread = std::thread([this] { _http->listen_after_bind(); });
    // The listener ignores a stop that comes before its accept loop runs,
    // so start() returns only once the loop is up and stop() cannot be lost.
    while (!_http->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine::log("server: listening on %s", baseUrl().c_str());
    return true;
}

void GameServer::stop() {
    if (!isRunning()) return;
    {
        // The flag is set and signalled before the join, because a request still sleeping in a
        // delay fault could hold the listener up. The server object goes last, since the thread
        // uses it until it is joined.
        std::lock_guard<std::mutex> lock(_stopMutex);
        _stopping = true;
    }
    _stopSignal.notify_all();
    _http->stop();
    _thread.join();
    _http.reset();
    engine::log("server: stopped");
}

void GameServer::sleepFor(std::chrono::milliseconds delay) {
    std::unique_lock<std::mutex> lock(_stopMutex);
    // The predicate keeps a spurious wake-up from cutting the delay short, and makes a delay that
    // begins after the stop return at once.
    _stopSignal.wait_for(lock, delay, [this] { return _stopping; });
}

void GameServer::installRoutes() {
    const std::string base = kServerPath;
    // The body is read here rather than by the HTTP library, which would
    // refuse form bodies far smaller than a large game message.
    auto post = [this](const std::string& path, int fixedType) {
        _http->Post(path, [this, fixedType](const httplib::Request& req, httplib::Response& res,
                                            const httplib::ContentReader& reader) {
            // The game sends only url-encoded forms; a multipart body would
            // need a reader of its own and is refused before any of it is read.
            if (req.is_multipart_form_data()) {
                // Refused requests are logged too, with no fields and marked as not well formed.
                _requests.add(LoggedRequest{req.path, fixedType, {}, false});
                sendEnvelope(res, 400, fixedType,
                             ServerReply::refused("multipart bodies are not accepted"));
                return;
            }
            std::string body;
            bool read = reader([&](const char* data, size_t length) {
                body.append(data, length);
                // Returning false ends the reading. With a bound of 100 bytes a body of 100
                // passes; the piece that takes it to 101 is already appended, so the size shows
                // below why the reading ended.
                return body.size() <= _options.maxBodyBytes;
            });
            if (!read) {
                _requests.add(LoggedRequest{req.path, fixedType, {}, false});
                // The library may refuse a declared length before it delivers a byte. The body is
                // then empty, and only the header tells a large body (413) from a broken one
                // (400). A missing header counts as 0.
                unsigned long long declared =
                    std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10);
                bool tooLarge =
                    body.size() > _options.maxBodyBytes || declared > _options.maxBodyBytes;
                sendEnvelope(res, tooLarge ? 413 : 400, fixedType,
                             ServerReply::refused(tooLarge ? "request too large"
                                                           : "request body could not be read"));
                return;
            }
            handlePost(req, res, fixedType, body);
        });
    };
    // These addresses carry their own type. send.do passes 0, which makes handlePost take the type
    // from the form.
    post(base + "login.do", kLoginType);
    post(base + "register.do", kRegisterType);
    post(base + "send.do", 0);
    post(base + "xmlsafedata.do", kFileListType);
    post(base + "xmlcontent.do", kFileContentType);
    _http->Get(
        "/GMTools_en/UIHelpServlet",
        [this](const httplib::Request& req, httplib::Response& res) { handleHelpPage(req, res); });
    // Unknown addresses and bodies over the size bound get the envelope too,
    // so a client always reads a refusal it can parse.
    httplib::Server::HandlerWithResponse onError = [](const httplib::Request&,
                                                      httplib::Response& res) {
        // The library calls this for every error status, also for those set by the post routes. A
        // body already there is an envelope with a more exact reason and must stay.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        std::string why = res.status == 413   ? "request too large"
                          : res.status == 404 ? "no such address"
                                              : "bad request";
        sendEnvelope(res, res.status, 0, ServerReply::refused(why));
        return httplib::Server::HandlerResponse::Handled;
    };
    _http->set_error_handler(onError);
    // Whatever a handler throws, the client sees the normal refusal and
    // nothing of the server's insides.
    _http->set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
            engine::log("server: %s failed inside a handler", req.path.c_str());
            // Drops the headers the failed handler may have set; sendEnvelope sets the content
            // type again.
            res.headers.clear();
            sendEnvelope(res, 500, 0, ServerReply::refused("internal error"));
        });
}

void GameServer::handlePost(const httplib::Request& req, httplib::Response& res, int fixedType,
                            const std::string& body) {
    std::optional<FormFields> form = FormFields::parse(body);
    LoggedRequest logged;
    logged.path = req.path;
    // The entry is made before any check, so malformed and refused requests show up in the log as
    // well.
    logged.wellFormed = form.has_value();
    int type = fixedType;
    if (form) {
        logged.fields = form->entries();
        if (type == 0) type = parseType(form->get("type"));
    }
    logged.type = type;
    _requests.add(std::move(logged));

    if (!form) {
        engine::log("server: %s refused a malformed form body", req.path.c_str());
        sendEnvelope(res, 400, type, ServerReply::refused("malformed form body"));
        return;
    }
    // Comes before the signature and time checks, so a limited fault is used up even by a request
    // that would have been refused. A malformed form returns earlier and uses none.
    if (applyFault(type, req, res)) return;
    ServerReply reply = answer(type, fixedType, *form);
    if (reply.code != 1)
        engine::log("server: %s type %d refused: %s", req.path.c_str(), type, reply.msg.c_str());
    // A refusal by the game's rules still has HTTP status 200; the code inside the envelope tells
    // the client.
    sendEnvelope(res, 200, type, reply);
}

bool GameServer::applyFault(int type, const httplib::Request& req, httplib::Response& res) {
    // Taking the fault counts it as used. A result of true means the response is complete; false
    // lets the normal answer follow.
    std::optional<Fault> fault = _faults.take(type);
    if (!fault) return false;
    switch (fault->kind) {
        case Fault::Kind::Refuse:
            sendEnvelope(res, 200, type, ServerReply::refused(fault->msg));
            return true;
        case Fault::Kind::NotJson:
            res.set_content("<html>not a reply</html>", "text/html");
            return true;
        case Fault::Kind::NotObject:
            res.set_content("[\"not an object\"]", "application/json");
            return true;
        case Fault::Kind::Delay:
            // No lock on the accounts is held here, so other requests are answered during the
            // delay.
            sleepFor(fault->delay);
            return false;
        case Fault::Kind::Drop:
            if (!shutDownConnection(req))
                engine::log("server: found no connection to drop for type %d", type);
            // Not seen by the client once its connection is shut down. When no connection was
            // found, it gets this status with the body that the error handler adds.
            res.status = 500;
            return true;
    }
    return false;
}

ServerReply GameServer::answer(int type, int fixedType, const FormFields& form) {
    // Chosen by address, not by the type in the form: whatever number is sent to send.do, it gets
    // the checks of a game message.
    switch (fixedType) {
        case kFileListType:
            return ServerReply::withValue(_dataFiles.listJson());
        case kFileContentType:
            return answerFileContent(form);
        case kLoginType:
        case kRegisterType:
            return answerAccount(type, form);
        default:
            return answerGameMessage(type, form);
    }
}

ServerReply GameServer::answerFileContent(const FormFields& form) {
    const std::string* msgText = form.get("msg");
    rapidjson::Document msg;
    if (msgText == nullptr || !json_text::parse(*msgText, msg) || !msg.IsObject()) {
        return ServerReply::refused("msg must be a JSON object");
    }
    std::string name = json_text::getString(msg, "name");
    std::optional<std::string> content = _dataFiles.content(name);
    if (!content) return ServerReply::refused("no such data file");
    // withValue takes JSON text, so the XML is quoted into one JSON string; the file list is
    // already an array.
    return ServerReply::withValue(json_text::quote(*content));
}

ServerReply GameServer::answerAccount(int type, const FormFields& form) {
    const std::string* typeText = form.get("type");
    const std::string* id = form.get("id");
    const std::string* pwd = form.get("pwd");
    const std::string* time = form.get("time");
    const std::string* sign = form.get("sign");
    if (typeText == nullptr || id == nullptr || pwd == nullptr || time == nullptr ||
        sign == nullptr) {
        return ServerReply::refused("missing field");
    }
    // The address has settled the type, so the form must agree with it. The signature is then
    // computed over the type text as sent, not over the number.
    if (parseType(typeText) != type) return ServerReply::refused("type does not match the address");
    std::string expected = request_signature::forAccount(*typeText, *id, *pwd, *time);
    if (!request_signature::matches(expected, *sign))
        return ServerReply::refused("wrong signature");
    if (!timeInWindow(*time)) return ServerReply::refused("signed time is out of range");
    MessageContext context{type, form, nullptr, nullptr, _store, _template};
    context.now = _options.clock();
    // Must run before the lock below is taken: preparePassword locks _stateMutex itself and would
    // deadlock, and the slow hashing would hold up every other request. It comes after the
    // signature and time checks, so a request that fails those costs no hash.
    if (std::optional<ServerReply> held = preparePassword(type, form, context)) return *held;
    std::lock_guard<std::mutex> lock(_stateMutex);
    return dispatchLocked(context);
}

std::optional<ServerReply> GameServer::preparePassword(int type, const FormFields& form,
                                                       MessageContext& context) {
    const std::string& id = form.text("id");
    const std::string& pwd = form.text("pwd");
    if (type == kRegisterType) {
        // A hash that fails becomes empty text here instead of a refusal.
        if (!pwd.empty()) context.passwordHash = _passwords.hash(pwd).value_or("");
        return std::nullopt;
    }
    std::string storedHash;
    {
        // The lock covers only the lookup and the copy of the hash. The account pointer must not
        // be used after it is released, and the verification works on the copy.
        std::lock_guard<std::mutex> lock(_stateMutex);
        const PlayerAccount* account = _store.find(id);
        if (account == nullptr) return std::nullopt;
        storedHash = account->passwordHash;
    }
    // Asked before the verification, so during a hold even the right password is refused and no
    // hash is computed.
    if (_passwords.isHeld(id, context.now))
        return ServerReply::refused("too many failed logins; try again later");
    context.passwordMatches = _passwords.verify(storedHash, pwd);
    if (context.passwordMatches) {
        _passwords.recordSuccess(id);
    } else {
        _passwords.recordFailure(id, context.now);
    }
    return std::nullopt;
}

bool GameServer::timeInWindow(const std::string& time) const {
    // Eighteen digits always fit a long long, so strtoll cannot overflow.
    if (time.empty() || time.size() > 18) return false;
    for (char c : time) {
        if (c < '0' || c > '9') return false;
    }
    const long long signedAt = std::strtoll(time.c_str(), nullptr, 10);
    const long long now = static_cast<long long>(_options.clock());
    // Both ends count, and the client's clock may be ahead as well as behind: with a window of 300
    // and now at 1000, 700 and 1300 pass while 699 and 1301 do not.
    return signedAt >= now - _options.signedTimeWindowSeconds &&
           signedAt <= now + _options.signedTimeWindowSeconds;
}

ServerReply GameServer::answerGameMessage(int type, const FormFields& form) {
    const std::string* typeText = form.get("type");
    const std::string* name = form.get("name");
    const std::string* msgText = form.get("msg");
    const std::string* time = form.get("time");
    const std::string* sign = form.get("sign");
    // A missing type field was parsed as 0, so this also covers the null typeText that is
    // dereferenced further down.
    if (type == 0) return ServerReply::refused("missing or malformed type");
    // Account forms carry other fields and are checked differently; they are
    // answered only at their own addresses.
    if (type == kLoginType || type == kRegisterType)
        return ServerReply::refused("account messages are not sent here");
    if (name == nullptr || msgText == nullptr || time == nullptr || sign == nullptr) {
        return ServerReply::refused("missing field");
    }
    // The time and the JSON are checked before the lock is taken, so bad requests do not hold up
    // others.
    if (!timeInWindow(*time)) return ServerReply::refused("signed time is out of range");
    rapidjson::Document msg;
    if (!json_text::parse(*msgText, msg) || !msg.IsObject())
        return ServerReply::refused("msg must be a JSON object");

    // Held until the reply is made and the record saved, because account points into the store for
    // all that time.
    std::lock_guard<std::mutex> lock(_stateMutex);
    PlayerAccount* account = _store.find(*name);
    if (account == nullptr) return ServerReply::refused("unknown user");
    // The form does not say which session signed it, so the signature is computed for each session
    // of the account and compared.
    const bool signedBySession = anySession(*account, [&](const std::string& signingValue) {
        return request_signature::matches(
            request_signature::forGameMessage(*name, *typeText, signingValue, *time), *sign);
    });
    if (!signedBySession) return ServerReply::refused("unknown session or wrong signature");
    // The context points at msg, form and the account, which last only for this call, so a handler
    // must not keep any of them.
    MessageContext context{type, form, &msg, account, _store, _template};
    context.now = _options.clock();
    return dispatchLocked(context);
}

void GameServer::setLoginUpkeep(LoginUpkeep upkeep) {
    // Takes no lock, unlike the registrations, so it has to be set before start.
    _loginUpkeep = std::move(upkeep);
}

ServerReply GameServer::dispatchLocked(MessageContext& context) {
    // The caller must hold _stateMutex; it covers the handler table, the store and the record
    // through to the save.
    auto handler = _handlers.find(context.type);
    if (handler == _handlers.end()) return ServerReply::refused("unknown message type");
    // Runs before the login handler, so that its reply is built from a record already brought up
    // to date, and only after a matching password. The account is looked up by the form's id
    // because an account message has none in its context. The upkeep returns true when the record
    // needs saving.
    if (context.type == kLoginType && context.passwordMatches && _loginUpkeep) {
        PlayerAccount* account = _store.find(context.form.text("id"));
        if (account != nullptr && _loginUpkeep(account->record, context.now) &&
            !_store.save(*account))
            return ServerReply::refused("the server could not save");
    }
    ServerReply reply = handler->second(context);
    // The reply is ready by now but is replaced when the save fails, so the client is not told of
    // a success that did not reach the disk. Handlers that leave changed unset cause no write.
    if (context.changed && context.account != nullptr && !_store.save(*context.account)) {
        return ServerReply::refused("the server could not save");
    }
    return reply;
}

void GameServer::handleHelpPage(const httplib::Request& req, httplib::Response& res) {
    // A missing or non-numeric type gives 0.
    int pageType = std::atoi(req.get_param_value("type").c_str());
    LoggedRequest logged;
    logged.path = req.path;
    logged.type = pageType;
    for (const auto& param : req.params) logged.fields.emplace_back(param.first, param.second);
    _requests.add(std::move(logged));

    rapidjson::Document msg;
    std::string id;
    std::string sign;
    // A msg that does not parse is no error here: the page is built all the same, and the build
    // settles its status.
    if (json_text::parse(req.get_param_value("msg"), msg) && msg.IsObject()) {
        id = json_text::getString(msg, "id");
        sign = json_text::getString(msg, "sign");
    }
    HelpPage page;
    {
        // Held while the page is built, since that reads the account. The response is filled in
        // after the release, from the finished page.
        std::lock_guard<std::mutex> lock(_stateMutex);
        PlayerAccount* account = _store.find(id);
        const bool live =
            account != nullptr && anySession(*account, [&](const std::string& signingValue) {
                return request_signature::matches(signingValue, sign);
            });
        auto action = _pageActions.find(pageType);
        // live implies that the account was found, which makes the dereference below valid.
        if (live && action != _pageActions.end()) {
            // The action runs before the page is built, so the page can show its outcome. It is
            // handed the store because, unlike in dispatchLocked, no save follows here.
            const HelpPageOutcome outcome = action->second(*account, _store);
            page = HelpPage::build(pageType, account, &outcome);
        } else {
            page = HelpPage::build(pageType, live ? account : nullptr);
        }
    }
    res.status = page.status;
    res.set_content(page.html, "text/html; charset=utf-8");
}

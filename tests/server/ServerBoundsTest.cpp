#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "server/JsonText.h"
#include "tests/server/ServerFixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using ServerBoundsTest = ServerFixture;

// A raw connection to the server, for senders that do not speak HTTP at
// the pace of a client.
class RawConnection {
public:
    explicit RawConnection(int port) : _fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        _connected = ::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~RawConnection() { ::close(_fd); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return _connected; }
    bool sendText(const std::string& text) {
        return ::send(_fd, text.data(), text.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(text.size());
    }
    // True once the server has closed its side (a read gives end of file
    // or an error) within the limit.
    bool closedWithin(std::chrono::milliseconds limit) {
        timeval timeout{static_cast<time_t>(limit.count() / 1000),
                        static_cast<suseconds_t>((limit.count() % 1000) * 1000)};
        ::setsockopt(_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        char buffer[4096];
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            ssize_t got = ::recv(_fd, buffer, sizeof(buffer), 0);
            if (got == 0) return true;
            if (got < 0) return errno != EAGAIN && errno != EWOULDBLOCK;
        }
        return false;
    }

private:
    int _fd;
    bool _connected = false;
};

// Sends one more byte to each connection at every interval until it ends.
class Trickle {
public:
    Trickle(std::vector<RawConnection*> connections, std::chrono::milliseconds interval)
        : _thread([this, connections, interval] {
              while (_running) {
                  for (RawConnection* connection : connections) connection->sendText("X");
                  std::this_thread::sleep_for(interval);
              }
          }) {}
    ~Trickle() {
        _running = false;
        _thread.join();
    }
    Trickle(const Trickle&) = delete;
    Trickle& operator=(const Trickle&) = delete;

private:
    std::atomic<bool> _running{true};
    std::thread _thread;
};

const char kSlowStart[] = "POST /simple-server_en/send.do HTTP/1.1\r\nHost: x\r\n";

// Senders that trickle a header a byte at a time take connections but
// must not keep normal requests from being served.
TEST_F(ServerBoundsTest, SlowSendersLeaveRoomForNormalRequests) {
    const int slowSenders = 40;
    std::vector<std::unique_ptr<RawConnection>> slow;
    std::vector<RawConnection*> trickled;
    for (int i = 0; i < slowSenders; ++i) {
        slow.push_back(std::make_unique<RawConnection>(_server->port()));
        ASSERT_TRUE(slow.back()->connected());
        slow.back()->sendText(kSlowStart);
        trickled.push_back(slow.back().get());
    }
    httplib::Result result = [&] {
        Trickle trickle(trickled, std::chrono::milliseconds(200));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        httplib::Client client("127.0.0.1", _server->port());
        client.set_read_timeout(5, 0);
        client.set_connection_timeout(5, 0);
        return client.Post("/simple-server_en/xmlsafedata.do", "",
                           "application/x-www-form-urlencoded");
    }();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_NE(result->body.find("\"code\":1"), std::string::npos) << result->body;
}

TEST_F(ServerBoundsTest, ARequestThatArrivesTooSlowlyIsCutOff) {
    restartServer([](GameServerOptions& options) {
        options.http.requestTime = std::chrono::milliseconds(500);
    });
    RawConnection slow(_server->port());
    ASSERT_TRUE(slow.connected());
    slow.sendText(kSlowStart);
    // Each byte comes well inside any per-read limit.
    Trickle trickle({&slow}, std::chrono::milliseconds(100));
    EXPECT_TRUE(slow.closedWithin(std::chrono::seconds(20)));
}

// A sender still inside its time per request does not hold up a stop.
TEST_F(ServerBoundsTest, StopDoesNotWaitForASlowSender) {
    restartServer([](GameServerOptions& options) {
        options.http.requestTime = std::chrono::seconds(60);
        options.http.keepAliveIdle = std::chrono::seconds(60);
    });
    RawConnection slow(_server->port());
    RawConnection idle(_server->port());
    ASSERT_TRUE(slow.connected() && idle.connected());
    slow.sendText(kSlowStart);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto start = Clock::now();
    stopServer();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));
}

TEST_F(ServerBoundsTest, IdleKeptAliveConnectionIsLetGo) {
    restartServer([](GameServerOptions& options) {
        options.http.keepAliveIdle = std::chrono::milliseconds(300);
    });
    RawConnection idle(_server->port());
    ASSERT_TRUE(idle.connected());
    ASSERT_TRUE(
        idle.sendText("POST /simple-server_en/xmlsafedata.do HTTP/1.1\r\nHost: x\r\n"
                      "Content-Length: 0\r\n\r\n"));
    // The reply comes, then the connection ends well before the library's
    // own keep-alive limit would end it.
    EXPECT_TRUE(idle.closedWithin(std::chrono::seconds(4)));
}

TEST_F(ServerBoundsTest, ConnectionsOverTheCapAreRefusedAtOnce) {
    restartServer([](GameServerOptions& options) { options.http.maxConnections = 2; });
    RawConnection first(_server->port());
    RawConnection second(_server->port());
    first.sendText(kSlowStart);
    second.sendText(kSlowStart);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    httplib::Client client("127.0.0.1", _server->port());
    client.set_read_timeout(5, 0);
    httplib::Result result =
        client.Post("/simple-server_en/xmlsafedata.do", "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 503);
    EXPECT_NE(result->body.find("\"code\":0"), std::string::npos) << result->body;
}

// A login hashes for a long while; game messages of other players wait
// for the state lock, so no hash may hold it. Seen from inside the lock, a
// hash is still under way; and never more at once than the bound.
TEST_F(ServerBoundsTest, PasswordHashingRunsOutsideTheLockAndIsBounded) {
    restartServer([](GameServerOptions& options) {
        options.pwhashOpsLimit = 3;
        options.pwhashMemLimit = 16 * 1024 * 1024;
        options.maxConcurrentHashes = 2;
    });
    const int attackerCount = 5;
    for (int i = 0; i < attackerCount; ++i)
        registerUser("victim0" + std::to_string(i), "password1");
    std::atomic<int> running{attackerCount};
    std::vector<std::thread> attackers;
    for (int i = 0; i < attackerCount; ++i) {
        attackers.emplace_back([&, i] {
            // Two failures each stay under the hold.
            for (int round = 0; round < 2; ++round)
                loginUser("victim0" + std::to_string(i), "wrong");
            --running;
        });
    }
    bool hashSeenInsideLock = false;
    int most = 0;
    while (running > 0) {
        most = std::max(most, _server->passwordHashesRunning());
        _server->withAccount("victim00", [&](PlayerAccount&) {
            hashSeenInsideLock = hashSeenInsideLock || _server->passwordHashesRunning() > 0;
            return false;
        });
    }
    for (auto& attacker : attackers) attacker.join();
    EXPECT_TRUE(hashSeenInsideLock);
    EXPECT_GE(most, 1);
    EXPECT_LE(most, 2);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits for the pattern in the file; its first group.
std::string waitForLine(const std::string& path, const std::regex& pattern) {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    std::smatch match;
    while (Clock::now() < deadline) {
        const std::string text = readFile(path);
        if (std::regex_search(text, match, pattern)) return match.size() > 1 ? match[1].str() : "";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "-";
}

// The program's log goes to a file; a crash must lose none of it.
TEST(GameServerProgram, LogLinesReachTheFileBeforeACrash) {
    engine::TempDir dir("rk_server_program_");
    ASSERT_TRUE(dir.ok());
    const std::string logPath = dir.path() + "server.log";
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::FILE* out = std::freopen(logPath.c_str(), "w", stdout);
        if (out == nullptr) ::_exit(3);
        ::unsetenv("RK_LOG_QUIET");
        ::execl(RK_GAME_SERVER_BIN, RK_GAME_SERVER_BIN, "--port", "0", "--data",
                (std::string(RK_RES_DIR) + "/xml").c_str(), static_cast<char*>(nullptr));
        ::_exit(4);
    }
    const std::string port =
        waitForLine(logPath, std::regex("listening on http://127\\.0\\.0\\.1:([0-9]+)"));
    bool refusalLogged = false;
    if (port != "-") {
        httplib::Client client("127.0.0.1", std::stoi(port));
        client.Post("/simple-server_en/send.do", "type=300046&name=x&msg=%7", "text/plain");
        refusalLogged = waitForLine(logPath, std::regex("refused a malformed form body")) != "-";
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_NE(port, "-") << readFile(logPath);
    EXPECT_TRUE(refusalLogged) << readFile(logPath);
}

}  // namespace

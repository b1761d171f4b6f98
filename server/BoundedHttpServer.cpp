/*
 * Serves each connection on a pool thread from its first request to its close. A connection is
 * counted on arrival; one over the cap gets a ready-made 503, the others go through a keep-alive
 * loop that hands requests to the HTTP library over a stream with a read deadline. All waiting
 * goes through one sliced poll, which also watches the listening socket: once that is invalid the
 * server is stopping and waits end early.
 */
#include "server/BoundedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Spare threads beyond the connection cap, so that a connection over the
// cap is always answered at once.
constexpr int kSpareThreads = 4;
// Limits the wait before each single write, not a whole response.
constexpr std::chrono::milliseconds kWriteTime{5000};
constexpr std::chrono::milliseconds kRefusalDrain{200};

// Waits in short slices, so that a stopping server is not held up by a
// connection that still has time left.
constexpr std::chrono::milliseconds kWaitSlice{100};

// Polls in slices until the socket is ready, the limit is used up or the server stops. A limit of
// 250 ms is waited as 100, 100 and 50. True can also mean an error or hang-up, which the following
// recv or send then reports.
bool waitFor(socket_t sock, short events, std::chrono::milliseconds limit,
             const std::atomic<socket_t>& listener) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd entry{sock, events, 0};
        // Held at 0 or more, because poll takes a negative timeout as waiting without end. A limit
        // of 0 still looks at the socket once.
        const int slice =
            static_cast<int>(std::max<long long>(0, std::min(left, kWaitSlice).count()));
        const int ready = ::poll(&entry, 1, slice);
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
        // left was measured before the poll, so a value within one slice means the poll just done
        // was the last one.
        if (left <= kWaitSlice || listener == INVALID_SOCKET) return false;
    }
}

// An address of another family gives an empty ip and leaves port as it was.
void addressOf(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof(text));
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof(text));
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

// A connection whose reads all end at one deadline, set when a request
// begins.
class DeadlineStream : public httplib::Stream {
public:
    DeadlineStream(socket_t sock, const std::atomic<socket_t>& listener)
        : _sock(sock), _listener(listener) {}

    // Must be called before each request; the reads that follow share this one deadline. With 10
    // seconds allowed and 7 gone, the next read waits 3 at most.
    void startRequest(std::chrono::milliseconds allowed) { _deadline = Clock::now() + allowed; }

    bool is_readable() const override { return waitFor(_sock, POLLIN, remaining(), _listener); }
    bool is_writable() const override { return waitFor(_sock, POLLOUT, kWriteTime, _listener); }

    ssize_t read(char* ptr, size_t size) override {
        // A timeout is reported as -1 like a failed read, while 0 from recv means the peer has
        // closed.
        if (!is_readable()) return -1;
        ssize_t got;
        do {
            got = ::recv(_sock, ptr, size, 0);
        } while (got < 0 && errno == EINTR);
        return got;
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        ssize_t sent;
        do {
            // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
            // SIGPIPE, which would end the process by default. Fewer bytes than asked may be sent.
            sent = ::send(_sock, ptr, size, MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        return sent;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t size = sizeof(address);
        if (::getpeername(_sock, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            addressOf(address, ip, port);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t size = sizeof(address);
        if (::getsockname(_sock, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            addressOf(address, ip, port);
    }

    socket_t socket() const override { return _sock; }

private:
    std::chrono::milliseconds remaining() const {
        return std::max(
            std::chrono::milliseconds(0),
            std::chrono::duration_cast<std::chrono::milliseconds>(_deadline - Clock::now()));
    }

    socket_t _sock;
    // Refers to the server's own socket member, so the stream must not outlive the server; it
    // lives on the stack of the connection's loop.
    const std::atomic<socket_t>& _listener;
    Clock::time_point _deadline = Clock::now();
};

}  // namespace

BoundedHttpServer::BoundedHttpServer(HttpBounds bounds, std::string refusal)
    : _bounds(bounds), _refusal(std::move(refusal)) {
    // A cap of 0 or less would refuse every connection. The thread count below relies on the
    // corrected value: a cap of 16 gives 20 threads.
    _bounds.maxConnections = std::max(1, _bounds.maxConnections);
    const size_t threads = static_cast<size_t>(_bounds.maxConnections + kSpareThreads);
    new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
}

bool BoundedHttpServer::process_and_close_socket(socket_t sock) {
    // fetch_add returns the count before this connection, so with a cap of 2 the third one sees 2
    // and is refused. Refused connections are counted too until they are done, hence the single
    // fetch_sub for both branches.
    if (_active.fetch_add(1) >= _bounds.maxConnections) {
        refuse(sock);
    } else {
        DeadlineStream stream(sock, svr_sock_);
        size_t left = keep_alive_max_count_;
        // The listening socket is closed when the server stops; the loop
        // then ends after the request in progress.
        while (svr_sock_ != INVALID_SOCKET && left > 0 &&
               waitFor(sock, POLLIN, _bounds.keepAliveIdle, svr_sock_)) {
            stream.startRequest(_bounds.requestTime);
            bool closed = false;
            // left == 1 tells the library that this is the last request it may serve here, so that
            // it can announce the close.
            if (!process_request(stream, left == 1, closed, nullptr) || closed) break;
            --left;
        }
    }
    _active.fetch_sub(1);
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return true;
}

// Writes the refusal without reading the request first, then closes the sending side and drains
// what arrives until the peer closes or the drain time ends.
void BoundedHttpServer::refuse(socket_t sock) const {
    const std::string reply =
        "HTTP/1.1 503 Service Unavailable\r\n"
        "Content-Type: application/json\r\n"
        "Connection: close\r\n"
        "Content-Length: " +
        std::to_string(_refusal.size()) + "\r\n\r\n" + _refusal;
    if (!waitFor(sock, POLLOUT, kWriteTime, svr_sock_) ||
        ::send(sock, reply.data(), reply.size(), MSG_NOSIGNAL) < 0) {
        return;
    }
    // Closing with the request unread would reset the connection and could
    // lose the refusal; what has come of the request is read briefly first.
    ::shutdown(sock, SHUT_WR);
    char discard[4096];
    const auto until = Clock::now() + kRefusalDrain;
    for (auto now = Clock::now(); now < until; now = Clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
        if (!waitFor(sock, POLLIN, left, svr_sock_) ||
            ::recv(sock, discard, sizeof(discard), 0) <= 0) {
            break;
        }
    }
}

#pragma once

#include <atomic>
#include <string>

#include <httplib.h>

#include "server/HttpBounds.h"

// The HTTP library's server with its connection loop replaced: the time a
// request may take to arrive is bounded as a whole rather than per read,
// idle kept-alive connections are let go early, and the number of
// connections being served is capped below the threads that serve them,
// so slow senders can neither hold a thread for long nor take them all.
class BoundedHttpServer : public httplib::Server {
public:
    // refusal is the body sent to a connection over the cap.
    BoundedHttpServer(HttpBounds bounds, std::string refusal);

private:
    bool process_and_close_socket(socket_t sock) override;
    void refuse(socket_t sock) const;

    HttpBounds _bounds;
    std::string _refusal;
    std::atomic<int> _active{0};
};

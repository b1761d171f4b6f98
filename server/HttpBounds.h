#pragma once

#include <chrono>

// What the server's HTTP side allows a connection.
struct HttpBounds {
    // From the first byte of a request to the last byte of its body.
    std::chrono::milliseconds requestTime{10000};
    // How long a kept-alive connection may wait for its next request.
    std::chrono::milliseconds keepAliveIdle{2000};
    // Connections served at once; one more is answered at once with a
    // refusal and closed.
    int maxConnections = 64;
};

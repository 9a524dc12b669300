#pragma once
// Limits that every transfer of the network service obeys.
#include <cstddef>

namespace platform {

struct NetworkLimits {
    /// Bodies above this are dropped with the error "response too large".
    size_t max_body_bytes = 8u * 1024u * 1024u;
    /// Whole transfer of an asynchronous GET, connect and redirects included.
    int timeout_ms = 30000;
    int connect_timeout_ms = 10000;
    /// A ping that has not connected by then fails.
    int ping_timeout_ms = 3000;
    int max_redirects = 5;
};

}  // namespace platform

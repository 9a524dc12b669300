#pragma once
// A ping in flight: a TCP connect round-trip to an address, filled in by the network service on
// the main thread during a frame.
#include <limits>
#include <string>

namespace platform {

class PingRequest {
public:
    /// time_ms() of a ping that got no answer: never below any "fast enough" limit, so a check
    /// such as `time_ms() < 120` reads an unreachable host as unusable.
    static constexpr int kFailed_ms = std::numeric_limits<int>::max();

    /// A pending ping (Network::ping makes them) of "host" or "host:port".
    explicit PingRequest(std::string address) : address_(std::move(address)) {}
    PingRequest(const PingRequest&) = delete;
    PingRequest& operator=(const PingRequest&) = delete;

    /// The address asked for, as given.
    const std::string& address() const { return address_; }
    /// True from the frame in which the answer (or the failure) was handed over.
    bool done() const { return done_; }
    /// Done without an answer (timeout, no route, name not resolved, bad address).
    bool failed() const { return done_ && !answered_; }
    /// -1 while pending; the round-trip in whole milliseconds once answered; kFailed_ms on failure.
    int time_ms() const { return !done_ ? -1 : answered_ ? time_ms_ : kFailed_ms; }

    /// Engine: records the outcome (main thread, once).
    void complete(bool answered, int time_ms);

private:
    std::string address_;
    bool done_ = false;
    bool answered_ = false;
    int time_ms_ = -1;
};

}  // namespace platform

#pragma once
// The network service: reachability, a blocking GET, asynchronous GETs of text and bytes, and a
// ping. Transfers run on a worker thread; their outcomes reach the request objects only on the
// main thread, at the start of a frame, so game code never sees a request change mid-frame.
// Tests and scenario scripts replace what cannot be real here (the device's network state, ping
// times) through the overrides below.
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Sequence.h"
#include "platform/core/Service.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/IcmpEcho.h"
#include "platform/net/NetworkLimits.h"
#include "platform/net/PingRequest.h"
#include "platform/net/Reachability.h"

namespace platform {

class TransferWorker;
struct TransferOutcome;

/// What a simulated ping does (set_ping_override).
struct PingSimulation {
    enum class Outcome { Answers, Fails, NeverAnswers };
    Outcome outcome = Outcome::Answers;
    int time_ms = 40;  // the reported round-trip when it answers
    int frames = 1;    // frames after the one that started it until it completes (at least 1)
};

class Network : public Service {
public:
    /// Port a ping connects to when its address names none.
    static constexpr int kDefaultPingPort = 80;

    /// The world's network (world.service<Network>()): default limits, no overrides, no transfers.
    explicit Network(World& world);
    /// Cancels the transfers in flight (their requests complete with a "cancelled" error) and
    /// joins the worker thread.
    ~Network() override;

    /// The device's network: the override when set, else the host's interfaces. Sends nothing.
    Reachability reachability() const;
    /// Replaces the real reachability until reset with nullopt.
    void set_reachability_override(std::optional<Reachability> r) { reachability_override_ = r; }

    /// A GET on the calling thread (it blocks for up to timeout_ms). ok is false, with the reason
    /// in error, when no response was obtained; it never throws.
    HttpResult get_blocking(const std::string& url, int timeout_ms);
    /// Starts a GET whose body is read as text; the request completes in a later frame. A
    /// max_body_bytes above 0 lowers the service's body limit for this request only.
    std::shared_ptr<HttpRequest> get_text(const std::string& url, size_t max_body_bytes = 0);
    /// Starts a GET whose body is kept as bytes; the request completes in a later frame. A
    /// max_body_bytes above 0 lowers the service's body limit for this request only.
    std::shared_ptr<HttpRequest> get_bytes(const std::string& url, size_t max_body_bytes = 0);

    /// Starts a ping of "host" or "host:port" (port kDefaultPingPort when absent): an ICMP echo to
    /// the host where the system allows unprivileged ones (and icmp is allowed here), else the
    /// time a TCP connection to the port takes to be accepted or refused. Completes in a later
    /// frame.
    std::shared_ptr<PingRequest> ping(const std::string& address);
    /// Off: every real ping is a TCP connect (tests of that path on a system with ping sockets).
    void set_icmp_allowed(bool allowed) { icmp_allowed_ = allowed; }
    /// Pings started while set are simulated as described instead of sent; nullopt: real pings.
    void set_ping_override(std::optional<PingSimulation> simulation);
    /// While on, every GET and ping fails as if the device had no network (reachability too,
    /// unless overridden separately).
    void set_offline_override(bool offline) { offline_ = offline; }

    /// Applies a scenario's network settings: {"network": "reachable"|"carrier"|"none",
    /// "ping_ms": n | "unreachable" | "silent"}; other keys are ignored. False (nothing changed)
    /// with the reason in error when a value is not one of these.
    bool configure_simulation(const nlohmann::json& config, std::string& error);

    /// The limits transfers start with now (NetworkLimits' defaults until set_limits).
    const NetworkLimits& limits() const { return limits_; }
    /// Applies to transfers started afterwards; values of 0 or less keep the default.
    void set_limits(const NetworkLimits& limits);

    /// Tests: blocks until the worker has finished every transfer started so far (their outcomes
    /// are handed over in the next frame); true when it got there within timeout_ms.
    bool wait_idle_for_tests(int timeout_ms);
    /// Requests started and not yet handed over.
    size_t pending() const {
        return http_pending_.size() + ping_pending_.size() + echoes_.size();
    }

    void on_frame_begin() override;

private:
    struct SimulatedPing {
        std::weak_ptr<PingRequest> request;
        int64_t due_frame;
        bool answers;
        int time_ms;
    };

    std::shared_ptr<HttpRequest> start_get(HttpRequest::Kind kind, const std::string& url,
                                           size_t max_body_bytes);
    TransferWorker& worker();
    void deliver(TransferOutcome& outcome);
    void fail_next_frame(uint64_t id, bool ping, std::string error);

    NetworkLimits limits_;
    std::optional<Reachability> reachability_override_;
    std::optional<PingSimulation> ping_override_;
    bool offline_ = false;

    std::unique_ptr<TransferWorker> worker_;  // started by the first real transfer
    uint64_t next_id_ = 1;
    std::unordered_map<uint64_t, std::weak_ptr<HttpRequest>> http_pending_;
    std::unordered_map<uint64_t, std::weak_ptr<PingRequest>> ping_pending_;
    std::vector<TransferOutcome> local_outcomes_;  // failed before reaching the worker
    std::vector<SimulatedPing> simulated_pings_;
    struct EchoPing {
        std::weak_ptr<PingRequest> request;
        IcmpEcho echo;
    };
    std::vector<EchoPing> echoes_;
    bool icmp_allowed_ = true;
};

/// Awaitable in a timed sequence: resumes in the first frame in which the request is done.
WaitUntil download(std::shared_ptr<HttpRequest> request);

}  // namespace platform

/*
 * Starts GETs and pings for game code and completes them on the main thread in on_frame_begin().
 * Transfers go to a worker under an id, and their outcomes are matched by that id to requests held
 * only weakly. Failures known at the start are queued as outcomes too, so they take the same route
 * through deliver(). ICMP echoes and simulated pings have their own lists, polled or checked
 * against the frame count each frame. get_blocking() goes round all of this and returns its result
 * directly.
 */
#include "platform/net/Network.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/TransferWorker.h"
#include "platform/net/UrlCodec.h"

namespace platform {

namespace {

constexpr const char* kOfflineError = "no network connection";
constexpr const char* kCancelledError = "cancelled: the network service shut down";

std::string ping_url(const HostPort& hp) {
    return hp.ipv6 ? cat("http://[", hp.host, "]:", hp.port, "/")
                   : cat("http://", hp.host, ":", hp.port, "/");
}

}  // namespace

Network::Network(World& world) : Service(world) {}

Network::~Network() {
    worker_.reset();  // cancels and joins: nothing touches the requests after this line
    // Requests still pending are completed here, so code that holds one and waits for done() is
    // not left waiting.
    for (auto& [id, weak] : http_pending_)
        if (auto r = weak.lock()) r->complete(0, {}, kCancelledError);
    for (auto& [id, weak] : ping_pending_)
        if (auto p = weak.lock()) p->complete(false, -1);
    for (SimulatedPing& s : simulated_pings_)
        if (auto p = s.request.lock()) p->complete(false, -1);
    for (EchoPing& e : echoes_)
        if (auto p = e.request.lock()) p->complete(false, -1);
}

// The override wins over the offline flag; without either, the interfaces are listed anew at each
// call.
Reachability Network::reachability() const {
    if (reachability_override_) return *reachability_override_;
    if (offline_) return Reachability::NotReachable;
    return classify_interfaces(list_network_interfaces());
}

HttpResult Network::get_blocking(const std::string& url, int timeout_ms) {
    if (offline_) return HttpResult{false, 0, {}, kOfflineError};
    return run_blocking_get(url, limits_, timeout_ms);
}

std::shared_ptr<HttpRequest> Network::get_text(const std::string& url, size_t max_body_bytes) {
    return start_get(HttpRequest::Kind::Text, url, max_body_bytes);
}

std::shared_ptr<HttpRequest> Network::get_bytes(const std::string& url, size_t max_body_bytes) {
    return start_get(HttpRequest::Kind::Bytes, url, max_body_bytes);
}

std::shared_ptr<HttpRequest> Network::start_get(HttpRequest::Kind kind, const std::string& url,
                                                size_t max_body_bytes) {
    auto request = std::make_shared<HttpRequest>(kind, url);
    const uint64_t id = next_id_++;
    // The map does not keep the request alive. When the caller drops its pointer, deliver() finds
    // nothing to lock and discards the outcome.
    http_pending_.emplace(id, request);
    std::string error;
    if (offline_) {
        // The request is returned still pending and fails at the next on_frame_begin(), so callers
        // see one order of events whether or not a transfer was started.
        fail_next_frame(id, false, kOfflineError);
    } else if (!check_http_url(url, error)) {
        fail_next_frame(id, false, std::move(error));
    } else {
        NetworkLimits limits = limits_;
        // A caller can lower the service's limit but not raise it: with a limit of 5000, a cap of
        // 1000 gives 1000 and a cap of 9000 gives 5000. Zero keeps the limit.
        if (max_body_bytes > 0) limits.max_body_bytes = std::min(limits.max_body_bytes, max_body_bytes);
        worker().submit(TransferJob{id, TransferJob::Kind::Http, url, limits});
    }
    return request;
}

std::shared_ptr<PingRequest> Network::ping(const std::string& address) {
    auto request = std::make_shared<PingRequest>(address);
    // The override is looked at before the address is parsed, so even a malformed address gets the
    // simulated outcome.
    if (ping_override_) {
        const PingSimulation& sim = *ping_override_;
        // A ping that is to stay silent is put in no list, so nothing completes it.
        if (sim.outcome != PingSimulation::Outcome::NeverAnswers) {
            // At least one frame passes before the answer: at frame 100, a setting of 0 or 1 makes
            // it due at 101.
            const int64_t due = world().clock().frame_count() + std::max(1, sim.frames);
            simulated_pings_.push_back(
                {request, due, sim.outcome == PingSimulation::Outcome::Answers, sim.time_ms});
        }
        return request;
    }
    const auto target = parse_host_port(address, kDefaultPingPort);
    if (target && !offline_ && icmp_allowed_ && !target->ipv6) {
        // Only the host is used here; the port matters to the worker's ping. When no echo can be
        // made, for instance because the host is a name, control falls through to the worker.
        if (auto echo = IcmpEcho::send(target->host, limits_.ping_timeout_ms)) {
            echoes_.push_back({request, std::move(*echo)});
            return request;
        }
    }
    const uint64_t id = next_id_++;
    ping_pending_.emplace(id, request);
    if (!target) {
        log_error("network: ping address '", address,
                  "' is not \"host\" or \"host:port\"; the ping fails. Fix the probe setting.");
        fail_next_frame(id, true, "bad address");
    } else if (offline_) {
        fail_next_frame(id, true, kOfflineError);
    } else {
        worker().submit(TransferJob{id, TransferJob::Kind::Ping, ping_url(*target), limits_});
    }
    return request;
}

// Affects pings started from now on; simulated ones already queued keep their outcome. An empty
// value brings real pings back.
void Network::set_ping_override(std::optional<PingSimulation> simulation) {
    ping_override_ = simulation;
}

// Values are parsed into locals and applied only at the end, so a false return leaves the current
// settings as they were. A missing key changes nothing by itself.
bool Network::configure_simulation(const nlohmann::json& config, std::string& error) {
    if (!config.is_object()) {
        error = "network settings must be a JSON object";
        return false;
    }
    std::optional<Reachability> reach;
    bool offline = false;
    std::optional<PingSimulation> ping;
    if (auto it = config.find("network"); it != config.end()) {
        const std::string v = it->is_string() ? it->get<std::string>() : std::string();
        if (v == "reachable") {
            reach = Reachability::ViaLocalNetwork;
        } else if (v == "carrier") {
            reach = Reachability::ViaCarrierData;
        } else if (v == "none") {
            reach = Reachability::NotReachable;
            offline = true;
            ping = PingSimulation{PingSimulation::Outcome::Fails, 0, 1};
        } else {
            error =
                cat("\"network\" is ", it->dump(), "; use \"reachable\", \"carrier\" or \"none\"");
            return false;
        }
    }
    // With "network" set to "none" this key is not read, since pings already fail.
    if (auto it = config.find("ping_ms"); it != config.end() && !offline) {
        // The range is checked in 64 bits before the value is narrowed to int: 999999 passes,
        // while 1000000 and -1 are refused.
        if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() < 1000000) {
            ping = PingSimulation{PingSimulation::Outcome::Answers, it->get<int>(), 1};
        } else if (*it == "unreachable") {
            ping = PingSimulation{PingSimulation::Outcome::Fails, 0, 1};
        } else if (*it == "silent") {
            ping = PingSimulation{PingSimulation::Outcome::NeverAnswers, 0, 1};
        } else {
            error = cat("\"ping_ms\" is ", it->dump(),
                        "; use milliseconds (0 or more), \"unreachable\" or \"silent\"");
            return false;
        }
    }
    if (reach) {
        reachability_override_ = reach;
        // Naming a reachable network also clears an offline flag set by an earlier "none".
        offline_ = offline;
    }
    if (ping) ping_override_ = ping;
    return true;
}

void Network::set_limits(const NetworkLimits& limits) {
    // Supplies the default for each value out of range. Zero counts as unset for sizes and times,
    // but is a valid number of redirects.
    const NetworkLimits d;
    limits_.max_body_bytes = limits.max_body_bytes > 0 ? limits.max_body_bytes : d.max_body_bytes;
    limits_.timeout_ms = limits.timeout_ms > 0 ? limits.timeout_ms : d.timeout_ms;
    limits_.connect_timeout_ms =
        limits.connect_timeout_ms > 0 ? limits.connect_timeout_ms : d.connect_timeout_ms;
    limits_.ping_timeout_ms =
        limits.ping_timeout_ms > 0 ? limits.ping_timeout_ms : d.ping_timeout_ms;
    limits_.max_redirects = limits.max_redirects >= 0 ? limits.max_redirects : d.max_redirects;
}

// Waits for the worker only; finished requests still need on_frame_begin() before they read as
// done.
bool Network::wait_idle_for_tests(int timeout_ms) {
    if (!worker_) return true;
    return worker_->wait_idle(std::chrono::milliseconds(timeout_ms));
}

// Created at the first transfer, so a session that is offline or fully simulated runs without one.
TransferWorker& Network::worker() {
    if (!worker_) worker_ = std::make_unique<TransferWorker>();
    return *worker_;
}

void Network::fail_next_frame(uint64_t id, bool ping, std::string error) {
    TransferOutcome o;
    o.id = id;
    // The kind selects the pending map in deliver(). For a ping the error text goes no further, as
    // only the answer flag and time are passed on.
    o.kind = ping ? TransferJob::Kind::Ping : TransferJob::Kind::Http;
    o.error = std::move(error);
    local_outcomes_.push_back(std::move(o));
}

void Network::on_frame_begin() {
    std::vector<TransferOutcome> outcomes;
    // The member is emptied before delivery begins, so a failure queued during it waits for the
    // next frame.
    outcomes.swap(local_outcomes_);
    if (worker_) {
        std::vector<TransferOutcome> finished = worker_->take_finished();
        outcomes.insert(outcomes.end(), std::make_move_iterator(finished.begin()),
                        std::make_move_iterator(finished.end()));
    }
    for (TransferOutcome& o : outcomes) deliver(o);

    // The index moves on only past entries that stay; after an erase the next entry has shifted
    // into the same slot.
    for (size_t i = 0; i < echoes_.size();) {
        const IcmpEcho::State state = echoes_[i].echo.poll();
        if (state == IcmpEcho::State::Waiting) {
            ++i;
            continue;
        }
        if (auto p = echoes_[i].request.lock())
            p->complete(state == IcmpEcho::State::Answered, echoes_[i].echo.round_trip_ms());
        echoes_.erase(echoes_.begin() + static_cast<std::ptrdiff_t>(i));
    }

    const int64_t frame = world().clock().frame_count();
    for (size_t i = 0; i < simulated_pings_.size();) {
        SimulatedPing& s = simulated_pings_[i];
        // An entry due at frame 101 stays during frame 100 and completes at 101, or at the first
        // later frame that is processed.
        if (s.due_frame > frame) {
            ++i;
            continue;
        }
        if (auto p = s.request.lock()) p->complete(s.answers, s.time_ms);
        simulated_pings_.erase(simulated_pings_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void Network::deliver(TransferOutcome& o) {
    if (o.kind == TransferJob::Kind::Ping) {
        auto it = ping_pending_.find(o.id);
        if (it == ping_pending_.end()) return;
        auto p = it->second.lock();
        // The entry goes before the request is completed, so a second outcome with the same id
        // finds nothing and is ignored.
        ping_pending_.erase(it);
        if (p) p->complete(o.responded, o.time_ms);
        return;
    }
    auto it = http_pending_.find(o.id);
    if (it == http_pending_.end()) return;
    auto r = it->second.lock();
    // Removing the id here keeps HttpRequest::complete() to one call per request, which its assert
    // demands.
    http_pending_.erase(it);
    if (!r) return;  // the game let go of it
    // A transfer error takes precedence over the status. For a plain 404 the request keeps status
    // 404 and gets the error "HTTP status 404", which makes complete() drop the body.
    std::string error = std::move(o.error);
    // A 404 page is a response, but not the file the game asked for.
    if (error.empty() && (o.status < 200 || o.status > 299)) error = cat("HTTP status ", o.status);
    if (error.empty() && !o.responded) error = "no response";
    r->complete(o.status, std::move(o.body), std::move(error));
}

// The condition shares ownership, so the request stays alive while it is waited on. A null request
// counts as finished and ends the wait.
WaitUntil download(std::shared_ptr<HttpRequest> request) {
    return wait_until([request = std::move(request)] { return !request || request->done(); });
}

}  // namespace platform

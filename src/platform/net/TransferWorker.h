#pragma once
// The network service's worker thread: runs HTTP GETs and pings concurrently (one curl multi
// handle) and collects their outcomes for the main thread to pick up. Internal to the service.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpRequest.h"
#include "platform/net/NetworkLimits.h"

namespace platform {

struct TransferJob {
    enum class Kind { Http, Ping };
    uint64_t id = 0;
    Kind kind = Kind::Http;
    std::string url;  // a checked http(s) URL, or the "http://host:port/" a ping connects to
    NetworkLimits limits;
};

struct TransferOutcome {
    uint64_t id = 0;
    TransferJob::Kind kind = TransferJob::Kind::Http;
    bool responded = false;  // HTTP: a response within the limits; ping: the host answered
    int status = 0;
    std::string body;
    std::string error;
    int time_ms = -1;  // ping round-trip
};

class TransferWorker {
public:
    /// Starts the transfer thread; when libcurl cannot make its queue, an error is logged and
    /// every transfer fails.
    TransferWorker();
    /// Cancels every transfer still running and joins the thread.
    ~TransferWorker();
    TransferWorker(const TransferWorker&) = delete;
    TransferWorker& operator=(const TransferWorker&) = delete;

    /// Queues a job; it starts on the worker thread. Any thread.
    void submit(TransferJob job);
    /// Outcomes finished since the last call, in finishing order. Any thread.
    std::vector<TransferOutcome> take_finished();
    /// Blocks until every submitted job has finished (or the timeout); true when idle.
    bool wait_idle(std::chrono::milliseconds timeout);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// True when url is an absolute http or https URL curl can parse; otherwise false and why.
bool check_http_url(std::string_view url, std::string& error);

/// A GET on the calling thread under the same rules as the worker's, with its own timeout.
HttpResult run_blocking_get(const std::string& url, const NetworkLimits& limits, int timeout_ms);

}  // namespace platform

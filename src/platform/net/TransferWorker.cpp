/*
 * Runs GETs and TCP-connect pings through libcurl, either on the caller's thread
 * (run_blocking_get) or on one worker thread that drives a multi handle. Submitted jobs cross to
 * the worker under a mutex, become Transfers that stay on that thread, and come back as outcomes
 * for take_finished(). Both ways share the set-up, the redirect check and the making of the
 * outcome. A redirect is followed by a fresh Transfer that inherits the first one's deadline and
 * counts one more hop. The worker thread must be joined before the multi handle is released.
 */
#include "platform/net/TransferWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <optional>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"

namespace platform {

namespace {

constexpr size_t kMaxUrlLength = 8192;
constexpr const char* kUserAgent = "Mechashift/0.1";

// Loopback never goes through a proxy: a *_proxy variable of the host must not send a request
// for 127.0.0.1 elsewhere. CURLOPT_NOPROXY replaces no_proxy, so the host's list is kept too.
std::string build_no_proxy() {
    const char* env = std::getenv("no_proxy");
    if (!env || !*env) env = std::getenv("NO_PROXY");
    const std::string host_list = env ? env : "";
    if (host_list == "*") return host_list;
    std::string list = "localhost,127.0.0.1,::1";
    if (!host_list.empty()) list += "," + host_list;
    return list;
}

const std::string& no_proxy_list() {
    static const std::string list = build_no_proxy();
    return list;
}

// Both ways into a transfer pass through here before they make a handle, possibly on different
// threads, hence call_once. Building the proxy list here too means the environment is read once,
// at that moment.
void init_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            log_error("network: libcurl failed to initialise; every transfer will fail");
        (void)no_proxy_list();
    });
}

// One easy handle and what it has received so far. Owned by one thread at a time.
struct Transfer {
    CURL* easy = nullptr;
    TransferJob job;
    std::string body;
    bool too_large = false;
    char errbuf[CURL_ERROR_SIZE] = {};
    int redirects = 0;  // followed so far, on the way to this one
    std::chrono::steady_clock::time_point deadline;  // of the whole transfer, redirects included

    Transfer() = default;
    // configure() gives curl the addresses of errbuf and of the Transfer itself, so the object
    // must stay where it is for as long as the handle lives. That is why it cannot be copied and
    // is held by unique_ptr.
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never grows past the limit; a body of exactly
    // max_body_bytes still passes. CURLOPT_MAXFILESIZE_LARGE stops a response that announces its
    // size, this one that does not.
    if (t->body.size() + n > t->job.limits.max_body_bytes) {
        t->too_large = true;
        return 0;  // aborts the transfer with CURLE_WRITE_ERROR
    }
    t->body.append(data, n);
    return n;
}

// Sets the common options; false when curl refused one (an old or odd libcurl build).
bool configure(Transfer& t, long timeout_ms) {
    CURL* e = t.easy;
    const NetworkLimits& l = t.job.limits;
    bool ok = true;
    // A refused option leaves ok false for good, though the remaining options are still set.
    auto set = [&ok](CURLcode c) { ok = ok && c == CURLE_OK; };
    set(curl_easy_setopt(e, CURLOPT_URL, t.job.url.c_str()));
    set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errbuf));
    set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(std::min<long>(l.connect_timeout_ms, timeout_ms))));
    set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeout_ms));
    if (t.job.kind == TransferJob::Kind::Ping) {
        // A ping is the TCP handshake only, straight to the host.
        set(curl_easy_setopt(e, CURLOPT_CONNECT_ONLY, 1L));
        set(curl_easy_setopt(e, CURLOPT_PROXY, ""));
        set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http"));
        return ok;
    }
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    // Redirects are followed by next_hop(), which keeps them on the first URL's origin: a
    // server must not be able to send the game's requests to another host or port.
    set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
    set(curl_easy_setopt(e, CURLOPT_NOPROXY, no_proxy_list().c_str()));
    set(curl_easy_setopt(e, CURLOPT_USERAGENT, kUserAgent));
    set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(l.max_body_bytes)));
    set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &on_body));
    set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
    return ok;
}

std::unique_ptr<Transfer> make_transfer(TransferJob job, long timeout_ms, std::string& error) {
    auto t = std::make_unique<Transfer>();
    t->job = std::move(job);
    // The clock starts when the transfer is made, not when it connects. follow() replaces this
    // value with that of the first hop.
    t->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    t->easy = curl_easy_init();
    if (!t->easy || !configure(*t, timeout_ms)) {
        error = "libcurl could not set up the transfer";
        return nullptr;
    }
    return t;
}

std::string error_text(const Transfer& t, CURLcode code) {
    // Tested first because on_body's abort reaches curl as a mere write error, whose text would
    // hide the real reason.
    if (t.too_large || code == CURLE_FILESIZE_EXCEEDED)
        return cat("response too large (over ", t.job.limits.max_body_bytes, " bytes)");
    if (t.errbuf[0]) return t.errbuf;
    return curl_easy_strerror(code);
}

// Milliseconds from the end of the name lookup to `end`, so a slow DNS server does not count as a
// slow host. Lookup done at 12000 us and connected at 52900 us gives 40900 / 1000 = 40; the
// fraction is cut off.
int elapsed_ms(CURL* e, CURLINFO end) {
    curl_off_t lookup_us = 0, end_us = 0;
    curl_easy_getinfo(e, CURLINFO_NAMELOOKUP_TIME_T, &lookup_us);
    curl_easy_getinfo(e, end, &end_us);
    return static_cast<int>(std::max<curl_off_t>(0, end_us - lookup_us) / 1000);
}

TransferOutcome finish(Transfer& t, CURLcode code) {
    TransferOutcome o;
    o.id = t.job.id;
    o.kind = t.job.kind;
    if (t.job.kind == TransferJob::Kind::Ping) {
        long os_errno = 0;
        curl_easy_getinfo(t.easy, CURLINFO_OS_ERRNO, &os_errno);
        if (code == CURLE_OK) {
            o.responded = true;
            o.time_ms = elapsed_ms(t.easy, CURLINFO_CONNECT_TIME_T);
        } else if (code == CURLE_COULDNT_CONNECT && os_errno == ECONNREFUSED) {
            // A refusal is the host's own answer: it is there, the port is just closed.
            o.responded = true;
            o.time_ms = elapsed_ms(t.easy, CURLINFO_TOTAL_TIME_T);
        } else {
            o.error = error_text(t, code);
        }
        return o;
    }
    // Any complete response counts as responded, a 404 or 500 included; the caller judges the
    // status. On an error the part of the body already received is not passed on.
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        o.responded = true;
        o.status = static_cast<int>(status);
        o.body = std::move(t.body);
    } else {
        o.error = error_text(t, code);
    }
    return o;
}

// Scheme, host and port of a URL, lower-cased; "" when it does not parse.
std::string origin_of(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return {};
    std::string origin;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char *scheme = nullptr, *host = nullptr, *port = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
            origin = std::string(scheme) + "://" + host + ":" + port;
            std::transform(origin.begin(), origin.end(), origin.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        }
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(u);
    return origin;
}

// Where a finished transfer's redirect leads, when it is one to follow. A redirect off the
// origin, or one too many, sets `error` instead: the transfer ends there, unsent.
std::optional<std::string> next_hop(Transfer& t, CURLcode code, std::string& error) {
    // There are three results: a URL means go on, nullopt with `error` empty means this response
    // is the final one, and nullopt with `error` set means the redirect was refused. Callers must
    // look at both.
    if (t.job.kind != TransferJob::Kind::Http || code != CURLE_OK) return std::nullopt;
    long status = 0;
    char* location = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status < 300 || status > 399) return std::nullopt;
    if (curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location)
        return std::nullopt;  // a 3xx without a usable Location is just that status
    // Copied because the string belongs to the easy handle, which is freed once the hop takes its
    // place.
    const std::string next = location;
    // With max_redirects at 5, hops are made while redirects is 0 to 4; a sixth redirect finds 5
    // and ends in the error.
    if (t.redirects >= t.job.limits.max_redirects) {
        error = cat("too many redirects (more than ", t.job.limits.max_redirects, ")");
        return std::nullopt;
    }
    std::string why;
    if (!check_http_url(next, why)) {
        error = cat("redirect refused: ", why);
        return std::nullopt;
    }
    const std::string from = origin_of(t.job.url), to = origin_of(next);
    // Without the empty check, two URLs that both fail to parse would compare equal and pass as
    // the same origin.
    if (from.empty() || from != to) {
        error = cat("redirect to another host refused (", from, " -> ", to, ")");
        return std::nullopt;
    }
    return next;
}

// The transfer that follows t's redirect to url, within what is left of t's time.
std::unique_ptr<Transfer> follow(const Transfer& t, std::string url, std::string& error) {
    TransferJob job = t.job;
    job.url = std::move(url);
    // All hops share one time budget: if 12000 of 30000 ms are used, the next hop gets 18000. At
    // least 1 ms is passed on, because curl takes a timeout of 0 as no limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        t.deadline - std::chrono::steady_clock::now());
    auto next = make_transfer(std::move(job), std::max<long>(1, left.count()), error);
    if (!next) return nullptr;
    next->redirects = t.redirects + 1;
    next->deadline = t.deadline;
    return next;
}

}  // namespace

bool check_http_url(std::string_view url, std::string& error) {
    if (url.empty()) {
        error = "empty URL";
        return false;
    }
    if (url.size() > kMaxUrlLength) {
        error = cat("URL longer than ", kMaxUrlLength, " characters");
        return false;
    }
    init_curl_once();
    CURLU* u = curl_url();
    if (!u) {
        error = "out of memory";
        return false;
    }
    // curl needs a terminated string, which a string_view does not promise.
    const std::string text(url);
    bool ok = false;
    // No default scheme: "example.com/x" is rejected rather than guessed to be http.
    const CURLUcode rc = curl_url_set(u, CURLUPART_URL, text.c_str(), 0);
    if (rc != CURLUE_OK) {
        error = cat("malformed URL (", curl_url_strerror(rc), ")");
    } else {
        char* scheme = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme) {
            const std::string s = scheme;
            ok = s == "http" || s == "https";
            if (!ok) error = cat("unsupported scheme '", s, "' (only http and https)");
            curl_free(scheme);
        } else {
            error = "URL without a scheme";
        }
    }
    curl_url_cleanup(u);
    return ok;
}

HttpResult run_blocking_get(const std::string& url, const NetworkLimits& limits, int timeout_ms) {
    HttpResult r;
    if (!check_http_url(url, r.error)) return r;
    TransferJob job;
    job.url = url;
    job.limits = limits;
    // timeout_ms takes the place of limits.timeout_ms here and is raised to at least 1, since 0
    // would let curl wait without end.
    auto t = make_transfer(std::move(job), std::max(1, timeout_ms), r.error);
    if (!t) return r;
    CURLcode code = curl_easy_perform(t->easy);
    for (;;) {
        std::string refused;
        std::optional<std::string> next = next_hop(*t, code, refused);
        if (!refused.empty()) {
            r.error = std::move(refused);
            return r;
        }
        if (!next) break;
        // follow() reads the old transfer before the assignment frees it, and the body of the
        // redirect response goes with it. On failure r.error is already filled in.
        t = follow(*t, std::move(*next), r.error);
        if (!t) return r;
        code = curl_easy_perform(t->easy);
    }
    TransferOutcome o = finish(*t, code);
    r.ok = o.responded;
    r.status = o.status;
    r.body = std::move(o.body);
    r.error = std::move(o.error);
    return r;
}

struct TransferWorker::Impl {
    CURLM* multi = nullptr;
    std::thread thread;

    std::mutex mutex;
    std::condition_variable idle_cv;
    std::vector<TransferJob> incoming;      // guarded by mutex
    std::vector<TransferOutcome> finished;  // guarded by mutex
    size_t outstanding = 0;                 // submitted, not yet finished; guarded by mutex
    bool stopping = false;                  // guarded by mutex

    // Worker thread only.
    std::vector<std::unique_ptr<Transfer>> active;

    // The outcome is stored and the count lowered under one lock, so whoever sees outstanding
    // reach 0 also finds every published outcome in `finished`. Call it once per job, not per hop,
    // or the unsigned count would wrap.
    void publish(TransferOutcome o) {
        std::lock_guard<std::mutex> lock(mutex);
        finished.push_back(std::move(o));
        --outstanding;
        if (outstanding == 0) idle_cv.notify_all();
    }

    void start(TransferJob job) {
        TransferOutcome failed;
        // Kept aside before the job is moved away, so that a transfer that cannot start still
        // reports under its own id.
        failed.id = job.id;
        failed.kind = job.kind;
        const long timeout_ms = job.kind == TransferJob::Kind::Ping ? job.limits.ping_timeout_ms
                                                                    : job.limits.timeout_ms;
        auto t = make_transfer(std::move(job), timeout_ms, failed.error);
        if (t && curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
            failed.error = "libcurl could not start the transfer";
            t.reset();
        }
        if (!t) {
            publish(std::move(failed));
            return;
        }
        active.push_back(std::move(t));
    }

    void collect() {
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Both values are copied first because removing the handle from the multi makes msg
            // invalid. The handle must in turn be removed before its Transfer is destroyed.
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            auto it = std::find_if(active.begin(), active.end(),
                                   [easy](const auto& t) { return t->easy == easy; });
            curl_multi_remove_handle(multi, easy);
            if (it == active.end()) continue;
            std::string refused;
            if (std::optional<std::string> next = next_hop(**it, code, refused)) {
                std::string error;
                std::unique_ptr<Transfer> hop = follow(**it, std::move(*next), error);
                if (hop && curl_multi_add_handle(multi, hop->easy) == CURLM_OK) {
                    *it = std::move(hop);  // the same job goes on; the old handle is freed
                    continue;
                }
                // A hop that could not be made or queued ends the job as an error, just like a
                // refused redirect, so its request does not stay pending.
                refused = error.empty() ? "libcurl could not follow the redirect" : error;
            }
            TransferOutcome o;
            if (refused.empty()) {
                o = finish(**it, code);
            } else {
                o.id = (*it)->job.id;
                o.kind = (*it)->job.kind;
                o.error = std::move(refused);
            }
            // Erased only after finish() has moved the body out and the id has been read, since
            // this frees the Transfer.
            active.erase(it);
            publish(std::move(o));
        }
    }

    void run() {
        for (;;) {
            std::vector<TransferJob> jobs;
            {
                std::lock_guard<std::mutex> lock(mutex);
                // Jobs still in `incoming` are dropped at this point and get no outcome.
                if (stopping) break;
                jobs.swap(incoming);
            }
            // Started outside the lock: start() may call publish(), which takes the same mutex and
            // would deadlock.
            for (TransferJob& job : jobs) start(std::move(job));
            int running = 0;
            curl_multi_perform(multi, &running);
            collect();
            // Wakes early on socket activity, a timer of curl's, or curl_multi_wakeup.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Cancel whatever is still in flight; nobody will read it.
        for (auto& t : active) curl_multi_remove_handle(multi, t->easy);
        // Frees the easy handles on this thread, now that they are detached, so the destructor can
        // release an empty multi after the join.
        active.clear();
    }
};

TransferWorker::TransferWorker() : impl_(std::make_unique<Impl>()) {
    init_curl_once();
    impl_->multi = curl_multi_init();
    if (!impl_->multi) {
        log_error("network: libcurl could not create a transfer queue; transfers will fail");
        return;
    }
    curl_multi_setopt(impl_->multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, 8L);
    // The thread uses a plain pointer to Impl, which is valid because the destructor joins before
    // impl_ goes. It reads `multi` without the lock, so that must be set before this line and left
    // alone until the join.
    impl_->thread = std::thread([impl = impl_.get()] { impl->run(); });
}

TransferWorker::~TransferWorker() {
    {
        // The order matters: set the flag, wake the poll so that the loop sees it without waiting
        // up to a second, join, and only then release the multi the thread was using. When the
        // multi could not be created there is no thread, and each step is skipped.
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopping = true;
    }
    if (impl_->multi) curl_multi_wakeup(impl_->multi);
    if (impl_->thread.joinable()) impl_->thread.join();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

void TransferWorker::submit(TransferJob job) {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        ++impl_->outstanding;
        // Without a multi there is no thread to take the job, so its failure goes straight to
        // `finished`. The count goes up and down within one lock, so wait_idle() never sees it
        // raised.
        if (!impl_->multi) {
            TransferOutcome o;
            o.id = job.id;
            o.kind = job.kind;
            o.error = "no transfer queue (libcurl failed to start)";
            impl_->finished.push_back(std::move(o));
            --impl_->outstanding;
            return;
        }
        impl_->incoming.push_back(std::move(job));
    }
    // A wake-up sent while the worker is not polling makes its next poll return at once, so a job
    // added just after the worker took its list does not wait out the poll.
    curl_multi_wakeup(impl_->multi);
}

std::vector<TransferOutcome> TransferWorker::take_finished() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::vector<TransferOutcome> out;
    // Swapping empties the list while holding the lock only briefly, and hands each outcome out
    // once. They come in the order they finished, not the order submitted.
    out.swap(impl_->finished);
    return out;
}

bool TransferWorker::wait_idle(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    // True at once when nothing is outstanding, false if jobs remain when the time is up. The
    // outcomes stay queued for take_finished().
    return impl_->idle_cv.wait_for(lock, timeout, [this] { return impl_->outstanding == 0; });
}

}  // namespace platform

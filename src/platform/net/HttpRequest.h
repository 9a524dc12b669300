#pragma once
// An HTTP GET in flight and its outcome. The network service fills it in on the main thread,
// during a frame, so game code reads it without locks: poll done() or `co_await download(r)`.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// What a blocking request returns.
struct HttpResult {
    bool ok = false;    // a response was obtained (whatever its status)
    int status = 0;     // HTTP status of the last response; 0 without one
    std::string body;   // empty unless ok
    std::string error;  // why no response was obtained; empty when ok
};

class HttpRequest {
public:
    enum class Kind { Text, Bytes };

    /// A pending request (Network's get_text/get_bytes make them); the body is kept as `kind`.
    HttpRequest(Kind kind, std::string url) : kind_(kind), url_(std::move(url)) {}
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    /// How the body is kept, and the address asked for, as given.
    Kind kind() const { return kind_; }
    const std::string& url() const { return url_; }
    /// True from the frame in which the outcome was handed over; never flips back.
    bool done() const { return done_; }
    /// Done, with a 2xx response within the limits.
    bool succeeded() const { return done_ && error_.empty(); }
    /// HTTP status of the response; 0 while pending or when none was obtained.
    int status() const { return status_; }
    /// The body of a text request (empty for a bytes request or on error).
    const std::string& text() const { return text_; }
    /// The body of a bytes request (empty for a text request or on error).
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    /// Empty on success; otherwise what went wrong ("HTTP status 404", "response too large"...).
    const std::string& error() const { return error_; }

    /// Engine: records the outcome (main thread, once). A non-empty error drops the body.
    void complete(int status, std::string body, std::string error);

private:
    Kind kind_;
    std::string url_;
    bool done_ = false;
    int status_ = 0;
    std::string text_;
    std::vector<uint8_t> bytes_;
    std::string error_;
};

}  // namespace platform

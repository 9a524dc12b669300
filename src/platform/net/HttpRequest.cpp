/*
 * Stores the outcome of one GET: status and error are kept either way, the body only when the
 * error is empty.
 */
#include "platform/net/HttpRequest.h"

#include <cassert>

namespace platform {

void HttpRequest::complete(int status, std::string body, std::string error) {
    assert(!done_ && "an HTTP request completes once");
    done_ = true;
    status_ = status;
    error_ = std::move(error);
    if (!error_.empty()) return;
    if (kind_ == Kind::Text) {
        text_ = std::move(body);
    } else {
        bytes_.assign(body.begin(), body.end());
    }
}

}  // namespace platform

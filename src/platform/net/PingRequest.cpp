/*
 * Records a ping's one outcome, keeping an answered time between 0 and kFailed_ms - 1 so that it
 * cannot read as a failure.
 */
#include "platform/net/PingRequest.h"

#include <algorithm>
#include <cassert>

namespace platform {

void PingRequest::complete(bool answered, int time_ms) {
    assert(!done_ && "a ping completes once");
    done_ = true;
    answered_ = answered;
    time_ms_ = answered ? std::clamp(time_ms, 0, kFailed_ms - 1) : -1;
}

}  // namespace platform

/*
 * Links nested coroutines into one chain that shares a single scheduler entry, and passes each
 * timed wait on to the scheduler with the handle to resume.
 */
#include "platform/core/Sequence.h"

#include <cassert>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Scheduler.h"

namespace platform {

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    // Returning the parent resumes it directly. The outermost sequence has none, so the no-op
    // handle gives control back to the scheduler's resume().
    if (auto parent = h.promise().parent) return parent;
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    try {
        // Rethrowing recovers the exception's type for the log. Nothing escapes, so the sequence
        // goes to its final suspend and the frame pass continues.
        throw;
    } catch (const std::exception& e) {
        log_error("a timed sequence stopped on an exception: ", e.what());
    } catch (...) {
        log_error("a timed sequence stopped on an unknown exception");
    }
}

std::coroutine_handle<> Sequence::await_suspend(Handle caller) noexcept {
    auto& p = handle_.promise();
    p.parent = caller;
    // The child inherits the caller's entry, so its waits park the whole chain. Returning its
    // handle starts it at once.
    p.scheduler = caller.promise().scheduler;
    p.entry = caller.promise().entry;
    return handle_;
}

void WaitSeconds::await_suspend(Sequence::Handle h) const {
    assert(h.promise().scheduler && "a sequence must be started with start_sequence");
    h.promise().scheduler->suspend_timed(h.promise().entry, seconds, h);
}

void WaitNextFrame::await_suspend(Sequence::Handle h) const {
    assert(h.promise().scheduler && "a sequence must be started with start_sequence");
    h.promise().scheduler->suspend_next_frame(h.promise().entry, h);
}

void WaitEndOfFrame::await_suspend(Sequence::Handle h) const {
    assert(h.promise().scheduler && "a sequence must be started with start_sequence");
    h.promise().scheduler->suspend_end_of_frame(h.promise().entry, h);
}

void WaitUntil::await_suspend(Sequence::Handle h) const {
    assert(h.promise().scheduler && "a sequence must be started with start_sequence");
    h.promise().scheduler->suspend_until(h.promise().entry, ready, h);
}

}  // namespace platform

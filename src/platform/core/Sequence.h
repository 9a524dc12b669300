#pragma once
// Timed sequences: C++20 coroutines that a behaviour starts by name and that resume on later
// frames. Inside one, `co_await wait(1.0f)`, `co_await next_frame()`, `co_await end_of_frame()`,
// `co_await wait_until(pred)` (a service's awaitable) or `co_await other_sequence()`.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

class Scheduler;

class [[nodiscard]] Sequence {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        uint32_t entry = 0;  // scheduler entry of the top-level sequence
        std::coroutine_handle<promise_type> parent{};

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    /// Hands the coroutine to the scheduler, which owns it from then on.
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a sequence inside another runs it as a part of the caller.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle caller) noexcept;
    void await_resume() noexcept {}

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

/// What a suspended sequence waits for.
struct WaitSeconds {
    float seconds;  // of game time: stands still while the time scale is 0
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes in the first frame pass in which `ready` returns true (checked once per frame).
struct WaitUntil {
    std::function<bool()> ready;
    bool await_ready() const { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes once `seconds` of game time have passed (frozen at time scale 0).
inline WaitSeconds wait(float seconds) { return {seconds}; }
/// Resumes in the next frame, with that frame's delayed calls and sequences.
inline WaitNextFrame next_frame() { return {}; }
/// Resumes at the end of this frame, after every on_late_update.
inline WaitEndOfFrame end_of_frame() { return {}; }
/// Resumes in the first frame pass in which `ready` returns true (checked once per frame).
inline WaitUntil wait_until(std::function<bool()> ready) { return {std::move(ready)}; }

}  // namespace platform

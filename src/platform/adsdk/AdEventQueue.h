#pragma once
// The events a simulated ad network has raised but not yet delivered. An event is delivered on
// the main thread, in a frame after the one it was queued in and once its real-time delay has
// passed, so no handler ever runs inside the SDK call that caused it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class AdEventQueue {
public:
    /// An event as it is raised: its name, the unit or placement it concerns, a detail for the
    /// record (a failure message) and the handler call to make (empty: no handler attached).
    struct Raised {
        std::string name;
        std::string id;
        std::string detail;
        std::function<void()> handler;
    };
    /// Run when the event is due: updates the SDK's state and says what is raised, or none when
    /// the advert the event belongs to is gone (or the load was superseded) and it is dropped.
    using Raise = std::function<std::optional<Raised>()>;

    struct Event {
        uint64_t seq = 0;
        double due_real_s = 0.0;
        int64_t queued_frame = 0;
        Raise raise;
    };

    /// Queues an event due at due_real_s of real time, queued in frame queued_frame.
    void push(double due_real_s, int64_t queued_frame, Raise raise);
    /// Removes and returns the events due now (real time reached, queued before `frame`), in
    /// due order, ties in the order they were queued.
    std::vector<Event> take_due(double now_real_s, int64_t frame);
    /// Events waiting; clear() drops them all unraised.
    size_t size() const { return events_.size(); }
    void clear() { events_.clear(); }

private:
    std::vector<Event> events_;
    uint64_t next_seq_ = 1;
};

}  // namespace platform

/*
 * Keeps delayed events until their time, then hands them over as a sorted batch.
 */
#include "platform/adsdk/AdEventQueue.h"

#include <algorithm>

namespace platform {

void AdEventQueue::push(double due_real_s, int64_t queued_frame, Raise raise) {
    events_.push_back(Event{next_seq_++, due_real_s, queued_frame, std::move(raise)});
}

std::vector<AdEventQueue::Event> AdEventQueue::take_due(double now_real_s, int64_t frame) {
    std::vector<Event> due;
    if (events_.empty()) return due;
    // A hair of tolerance so a latency of 0.5 s is met after 30 frames of 1/60 s.
    constexpr double kEpsilon = 1e-9;
    auto is_due = [&](const Event& e) {
        // An event with no delay queued in frame 10 is first due in frame 11.
        return e.queued_frame < frame && e.due_real_s <= now_real_s + kEpsilon;
    };
    // Waiting events go to the front in their old order, so the due ones form a tail that can be
    // moved out and erased.
    auto split = std::stable_partition(events_.begin(), events_.end(),
                                       [&](const Event& e) { return !is_due(e); });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(events_.end()));
    events_.erase(split, events_.end());
    std::stable_sort(due.begin(), due.end(), [](const Event& a, const Event& b) {
        return a.due_real_s != b.due_real_s ? a.due_real_s < b.due_real_s : a.seq < b.seq;
    });
    return due;
}

}  // namespace platform

/*
 * Keeps delayed calls and suspended coroutines in a table of reusable entries and runs them in
 * frame passes. Small queue items point at entries by index and sequence number, so cancelling
 * frees the entry and leaves its queue item to be dropped later as stale. The main pass first
 * gathers what is due from the timed heap and the two polled lists, sorts it, then runs it;
 * another pass serves end-of-frame waits. Running code may add or stop entries, so references into
 * the table must not be held across it.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace platform {

namespace {
// The standard heap functions keep the greatest item in front, so this reversed order puts the
// earliest there. With (due 2.0, seq 5) and (due 2.0, seq 3), seq 3 comes out first.
bool later_first(const auto& a, const auto& b) {
    return a.due > b.due || (a.due == b.due && a.seq > b.seq);
}
bool earlier_first(const auto& a, const auto& b) {
    return a.due < b.due || (a.due == b.due && a.seq < b.seq);
}
}  // namespace

Scheduler::~Scheduler() {
    for (Entry& e : entries_)
        if (e.live && e.top) e.top.destroy();
}

Behaviour* Scheduler::owner_of(const Entry& e) const {
    return static_cast<Behaviour*>(component_slots().get(e.owner));
}

// Each new wait takes a fresh seq, so an item queued with seq 7 no longer matches once its entry
// waits again with seq 9, or was freed and reused.
bool Scheduler::is_current(const Item& it) const {
    const Entry& e = entries_[it.entry];
    return e.live && !e.stop_requested && e.seq == it.seq && e.wait != WaitKind::None;
}

uint32_t Scheduler::new_entry(Behaviour& owner, Kind kind, std::string_view name) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[index];
    // Clears what the slot's last user left. The reset seq of 0 matches no queued item, because
    // next_seq_ starts at 1.
    e = Entry{};
    e.live = true;
    e.kind = kind;
    e.owner = owner.id();
    e.name = std::string(name);
    owner.scheduled_.push_back(index);
    ++live_count_;
    return index;
}

void Scheduler::free_entry(uint32_t index) {
    Entry& e = entries_[index];
    // Ignoring a dead entry keeps its index from entering free_ twice, which would give two new
    // entries the same slot.
    if (!e.live) return;
    if (e.running) {
        // A sequence stopping itself (or deactivating its own object): finish after it yields.
        e.stop_requested = true;
        return;
    }
    // Removal swaps in the last index, so scheduled_ keeps no particular order. With the owner
    // gone there is no list to edit.
    if (Behaviour* b = owner_of(e)) {
        auto& v = b->scheduled_;
        auto it = std::find(v.begin(), v.end(), index);
        if (it != v.end()) {
            *it = v.back();
            v.pop_back();
        }
    }
    e.live = false;
    e.wait = WaitKind::None;
    auto top = e.top;
    e.top = {};
    e.leaf = {};
    e.until = nullptr;
    e.name.clear();
    free_.push_back(index);
    --live_count_;
    // Last: the frame's destructors may schedule or stop other entries.
    if (top) top.destroy();
}

void Scheduler::push_timed(uint32_t index, double due) {
    Entry& e = entries_[index];
    e.wait = WaitKind::Timed;
    e.due = due;
    e.seq = next_seq_++;
    e.frame = world_.clock().frame_count();
    timed_.push_back({due, e.seq, index});
    std::push_heap(timed_.begin(), timed_.end(), [](const Item& a, const Item& b) {
        return later_first(a, b);
    });
}

// Taking the current time as due lets these waits be sorted together with timed ones. A next-frame
// wait begun at 1.00 runs before a timer due at 1.05 when both are picked up at 1.10.
void Scheduler::set_wait(uint32_t index, WaitKind kind, std::coroutine_handle<> leaf) {
    Entry& e = entries_[index];
    e.wait = kind;
    e.leaf = leaf;
    e.due = world_.clock().time();
    e.seq = next_seq_++;
    e.frame = world_.clock().frame_count();
}

void Scheduler::schedule_call(Behaviour& owner, std::string_view op, float delay_s,
                              float repeat_s) {
    const TypeInfo* t = owner.type();
    const OpInfo* o = t ? t->find_op(op) : nullptr;
    if (!o || o->takes_arg) {
        log_error(owner.type_name(), " on '", owner.object().path(), "': cannot invoke '", op,
                  "': ", !o ? "no such operation; list it in describe()"
                            : "it takes an argument, and delayed calls pass none");
        return;
    }
    if (!owner.object().active_in_hierarchy()) return;  // like a call cancelled at once
    // NaN, infinite and negative delays become 0, which still means a later frame, since run_due
    // holds back entries stamped with the current one.
    if (!std::isfinite(delay_s) || delay_s < 0.0f) delay_s = 0.0f;
    const uint32_t index = new_entry(owner, Kind::Call, op);
    entries_[index].op = o;
    entries_[index].repeat_s = repeat_s;
    push_timed(index, world_.clock().time() + delay_s);
}

void Scheduler::free_matching(Behaviour& owner, Kind kind, std::string_view name) {
    const std::vector<uint32_t> mine = owner.scheduled_;  // free_entry edits the owner's list
    for (uint32_t i : mine) {
        const Entry& e = entries_[i];
        if (e.kind == kind && (name.empty() || e.name == name)) free_entry(i);
    }
}

void Scheduler::cancel_calls(Behaviour& owner, std::string_view op) {
    free_matching(owner, Kind::Call, op);
}

bool Scheduler::has_call(const Behaviour& owner, std::string_view op) const {
    for (uint32_t i : owner.scheduled_) {
        const Entry& e = entries_[i];
        // Testing live is enough here: calls are not marked running, so free_entry releases them
        // at once instead of flagging them.
        if (e.live && e.kind == Kind::Call && (op.empty() || e.name == op)) return true;
    }
    return false;
}

void Scheduler::start(Behaviour& owner, std::string_view name, Sequence sequence) {
    if (!sequence.valid()) return;
    if (!owner.object().active_in_hierarchy()) {
        log_warning(owner.type_name(), " on '", owner.object().path(), "': sequence '", name,
                    "' not started because the object is inactive");
        return;
    }
    const uint32_t index = new_entry(owner, Kind::Sequence, name);
    // The entry takes over the coroutine frame from here, and free_entry or the destructor
    // destroys it. The promise needs the scheduler and index before the first resume, as its waits
    // use them to park the sequence.
    Sequence::Handle h = sequence.release();
    h.promise().scheduler = this;
    h.promise().entry = index;
    entries_[index].top = h;
    entries_[index].leaf = h;
    entries_[index].wait = WaitKind::Timed;  // anything but None: resume() runs it
    resume(index);
}

void Scheduler::stop_sequences(Behaviour& owner, std::string_view name) {
    free_matching(owner, Kind::Sequence, name);
}

int Scheduler::count_sequences(const Behaviour& owner, std::string_view name) const {
    int n = 0;
    for (uint32_t i : owner.scheduled_) {
        const Entry& e = entries_[i];
        // A sequence that has stopped itself stays live until it yields, but is no longer counted.
        if (e.live && !e.stop_requested && e.kind == Kind::Sequence &&
            (name.empty() || e.name == name))
            ++n;
    }
    return n;
}

// Walks a copy because free_entry removes indices from scheduled_. A sequence that is running now
// is only flagged, and resume() frees it once it yields.
void Scheduler::stop_all(Behaviour& owner) {
    const std::vector<uint32_t> mine = owner.scheduled_;
    for (uint32_t i : mine) free_entry(i);
}

void Scheduler::suspend_timed(uint32_t entry, float seconds, std::coroutine_handle<> leaf) {
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    entries_[entry].leaf = leaf;
    push_timed(entry, world_.clock().time() + seconds);
}

void Scheduler::suspend_next_frame(uint32_t entry, std::coroutine_handle<> leaf) {
    set_wait(entry, WaitKind::NextFrame, leaf);
    const Entry& e = entries_[entry];
    next_frame_.push_back({e.due, e.seq, entry});
}

void Scheduler::suspend_end_of_frame(uint32_t entry, std::coroutine_handle<> leaf) {
    set_wait(entry, WaitKind::EndOfFrame, leaf);
    const Entry& e = entries_[entry];
    end_of_frame_.push_back({e.due, e.seq, entry});
}

void Scheduler::suspend_until(uint32_t entry, std::function<bool()> ready,
                              std::coroutine_handle<> leaf) {
    set_wait(entry, WaitKind::Until, leaf);
    Entry& e = entries_[entry];
    e.until = std::move(ready);
    until_.push_back({e.due, e.seq, entry});
}

void Scheduler::resume(uint32_t index) {
    {
        Entry& e = entries_[index];
        if (!owner_of(e)) {
            free_entry(index);
            return;
        }
        // With no wait set, older queue items cannot match during the run; the next suspend call
        // sets a new one. The running flag keeps free_entry from destroying a frame that is still
        // executing.
        e.wait = WaitKind::None;
        e.running = true;
    }
    // The leaf is the innermost suspended coroutine: if an outer sequence awaits an inner one that
    // waits, the inner resumes first. The next wait stores a new leaf.
    std::coroutine_handle<> leaf = std::exchange(entries_[index].leaf, {});
    leaf.resume();
    Entry& e = entries_[index];  // entries_ may have grown while the sequence ran
    e.running = false;
    // Completion is judged by top, since a finished inner sequence hands control back to its
    // parent and the entry goes on.
    if (e.stop_requested || e.top.done()) {
        e.stop_requested = false;
        free_entry(index);
    }
}

void Scheduler::run_call(uint32_t index) {
    Behaviour* b = owner_of(entries_[index]);
    if (!b) {
        free_entry(index);
        return;
    }
    const OpInfo* op = entries_[index].op;
    const float repeat_s = entries_[index].repeat_s;
    // Settled before the call, so the operation can cancel its own repeat or schedule itself anew.
    // Adding to the old due time avoids drift: a call due at 2.0 with a repeat of 0.5 is next due
    // at 2.5, even if it ran at 2.1.
    if (repeat_s > 0.0f)
        push_timed(index, entries_[index].due + repeat_s);
    else
        free_entry(index);
    op->call(*b, Value());
}

void Scheduler::run_due() {
    const double now = world_.clock().time();
    const int64_t frame = world_.clock().frame_count();
    batch_.clear();

    const auto heap_cmp = [](const Item& a, const Item& b) { return later_first(a, b); };
    // Held aside until the loop ends; pushed straight back, an item already due would be popped
    // again without end.
    std::vector<Item> not_yet;
    while (!timed_.empty() && timed_.front().due <= now) {
        std::pop_heap(timed_.begin(), timed_.end(), heap_cmp);
        const Item it = timed_.back();
        timed_.pop_back();
        if (!is_current(it)) continue;
        // Never in the frame it was scheduled: a wait of 0 still lasts one frame.
        if (entries_[it.entry].frame >= frame) {
            not_yet.push_back(it);
            continue;
        }
        batch_.push_back(it);
    }
    for (const Item& it : not_yet) {
        timed_.push_back(it);
        std::push_heap(timed_.begin(), timed_.end(), heap_cmp);
    }

    auto keep = next_frame_.begin();
    for (const Item& it : next_frame_) {
        if (!is_current(it)) continue;
        if (entries_[it.entry].frame < frame)
            batch_.push_back(it);
        else
            *keep++ = it;
    }
    next_frame_.erase(keep, next_frame_.end());

    keep = until_.begin();
    for (const Item& it : until_) {
        if (!is_current(it)) continue;
        Entry& e = entries_[it.entry];
        bool ready = false;
        // The condition is first tested in a later frame than the one the wait began in, and an
        // empty function counts as ready.
        if (e.frame < frame) ready = !e.until || e.until();
        if (ready)
            batch_.push_back({now, it.seq, it.entry});
        else
            *keep++ = it;
    }
    until_.erase(keep, until_.end());

    // Merges the three sources into one order. Ready conditions carry the current time as due, so
    // they come after timers that were due earlier.
    std::sort(batch_.begin(), batch_.end(),
              [](const Item& a, const Item& b) { return earlier_first(a, b); });
    for (size_t i = 0; i < batch_.size(); ++i) {
        const Item it = batch_[i];
        if (!is_current(it)) continue;  // stopped or cancelled earlier in this pass
        if (entries_[it.entry].kind == Kind::Call)
            run_call(it.entry);
        else
            resume(it.entry);
    }
}

void Scheduler::run_end_of_frame() {
    std::vector<Item> items;
    items.swap(end_of_frame_);  // waits begun during this pass belong to the next frame
    // There is no frame test, so a wait begun earlier in the same frame ends in this pass.
    for (const Item& it : items)
        if (is_current(it)) resume(it.entry);
}

}  // namespace platform

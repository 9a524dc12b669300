#pragma once
// Delayed calls and timed sequences of behaviours. Everything due in one frame pass runs in due
// order, ties in the order it was scheduled; an entry stopped earlier in the same pass is
// skipped. Entries stop when their owner's object is deactivated or destroyed.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Sequence.h"
#include "platform/core/SlotTable.h"

namespace platform {

class Behaviour;
class World;
struct OpInfo;
struct WaitSeconds;
struct WaitNextFrame;
struct WaitEndOfFrame;
struct WaitUntil;

class Scheduler {
public:
    /// The world's scheduler (World owns one); nothing pending.
    explicit Scheduler(World& world) : world_(world) {}
    /// Drops whatever is pending; no call runs and no sequence resumes.
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Schedules owner's operation `op` after delay_s; repeats every repeat_s when >= 0.
    void schedule_call(Behaviour& owner, std::string_view op, float delay_s, float repeat_s);
    /// Cancels owner's pending calls of `op` (all of them when op is empty).
    void cancel_calls(Behaviour& owner, std::string_view op);
    /// Whether owner has a pending call of `op`.
    bool has_call(const Behaviour& owner, std::string_view op) const;

    /// Starts a sequence owned by `owner`; it runs at once up to its first wait.
    void start(Behaviour& owner, std::string_view name, Sequence sequence);
    /// Stops owner's sequences of that name (all of them when name is empty).
    void stop_sequences(Behaviour& owner, std::string_view name);
    /// Owner's sequences of that name still running (all of them when name is empty).
    int count_sequences(const Behaviour& owner, std::string_view name) const;
    /// Calls and sequences pending or running (tests, diagnostics).
    size_t live_entries() const { return live_count_; }

private:
    // Engine internal: the world drives the frame passes and stops an owner's entries when its
    // object goes inactive or away; the awaiters of Sequence.h park a sequence until its wait ends.
    friend class World;
    friend struct WaitSeconds;
    friend struct WaitNextFrame;
    friend struct WaitEndOfFrame;
    friend struct WaitUntil;
    /// Stops every call and sequence of the owner (deactivation, destroy).
    void stop_all(Behaviour& owner);
    /// The frame pass: runs due calls and resumes due sequences.
    void run_due();
    /// Resumes the sequences that wait for the end of the frame.
    void run_end_of_frame();
    void suspend_timed(uint32_t entry, float seconds, std::coroutine_handle<> leaf);
    void suspend_next_frame(uint32_t entry, std::coroutine_handle<> leaf);
    void suspend_end_of_frame(uint32_t entry, std::coroutine_handle<> leaf);
    void suspend_until(uint32_t entry, std::function<bool()> ready, std::coroutine_handle<> leaf);

    enum class Kind : uint8_t { Call, Sequence };
    enum class WaitKind : uint8_t { None, Timed, NextFrame, EndOfFrame, Until };

    struct Entry {
        bool live = false;
        bool running = false;
        bool stop_requested = false;
        Kind kind = Kind::Call;
        WaitKind wait = WaitKind::None;
        SlotId owner{};
        std::string name;
        const OpInfo* op = nullptr;  // calls: the operation, found once when scheduled
        double due = 0.0;
        uint64_t seq = 0;  // order of the current wait; stale queue items carry an older one
        int64_t frame = 0;  // frame in which the current wait began
        float repeat_s = -1.0f;
        Sequence::Handle top{};
        std::coroutine_handle<> leaf{};
        std::function<bool()> until;
    };
    struct Item {
        double due;
        uint64_t seq;
        uint32_t entry;
    };

    uint32_t new_entry(Behaviour& owner, Kind kind, std::string_view name);
    void free_entry(uint32_t index);
    /// Frees owner's entries of the kind named `name` (all of the kind when name is empty).
    void free_matching(Behaviour& owner, Kind kind, std::string_view name);
    void push_timed(uint32_t index, double due);
    void set_wait(uint32_t index, WaitKind kind, std::coroutine_handle<> leaf);
    void resume(uint32_t index);
    void run_call(uint32_t index);
    Behaviour* owner_of(const Entry& e) const;
    bool is_current(const Item& it) const;

    World& world_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    std::vector<Item> timed_;  // min-heap on (due, seq)
    std::vector<Item> next_frame_;
    std::vector<Item> end_of_frame_;
    std::vector<Item> until_;
    std::vector<Item> batch_;
    uint64_t next_seq_ = 1;
    size_t live_count_ = 0;
};

}  // namespace platform

#pragma once
// Generation-checked slots: a handle is (index, generation) and reads as dead once its slot is
// freed, even after the slot is reused. Shared by objects and components.
#include <cassert>
#include <cstdint>
#include <vector>

namespace platform {

struct SlotId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live slot
    friend bool operator==(SlotId, SlotId) = default;
};

template <typename T>
class SlotTable {
public:
    /// Stores ptr in a free slot and returns its id.
    SlotId add(T* ptr) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back({nullptr, 0});
        }
        Slot& s = slots_[index];
        s.ptr = ptr;
        if (++s.generation == 0) s.generation = 1;
        return {index, s.generation};
    }

    /// Frees the slot; every id of it reads as dead from now on.
    void remove(SlotId id) {
        assert(get(id) != nullptr);
        Slot& s = slots_[id.index];
        s.ptr = nullptr;
        if (++s.generation == 0) s.generation = 1;
        free_.push_back(id.index);
    }

    /// The item of that id, or null when the id is empty or its slot was removed (even reused).
    T* get(SlotId id) const {
        if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.ptr : nullptr;
    }

private:
    struct Slot {
        T* ptr;
        uint32_t generation;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

}  // namespace platform

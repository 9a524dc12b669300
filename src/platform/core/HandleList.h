#pragma once
// Lists of component handles that services keep (the cameras, the touch buttons...): a
// component joins when it is enabled and leaves when it is disabled. A component destroyed
// without leaving (a whole world torn down at once) reads as null and is dropped on the next
// change, so the list never grows with dead entries.
#include <vector>

#include "platform/core/Component.h"

namespace platform {

/// Takes `item` out of the list, and every handle whose component is gone.
template <typename T>
void leave_handle_list(std::vector<Handle<T>>& list, T* item) {
    std::erase_if(list, [item](const Handle<T>& h) { return !h || h.get() == item; });
}

/// Puts `item` last in the list, once: joining again moves it to the end.
template <typename T>
void join_handle_list(std::vector<Handle<T>>& list, T* item) {
    leave_handle_list(list, item);
    list.emplace_back(item);
}

}  // namespace platform

#pragma once
// An element of a list that a scene file fills in, picked by an index the game computes (the
// level, the character, the mode): a scene with too few entries is bad data, so it gets one
// logged error naming the owner, the field and the size, and the caller goes on without it.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

/// Logs "<Type> on '<path>': <field>[<index>] is outside the scene's <size> entries; <instead>".
void log_outside_scene_list(const Component& owner, std::string_view field, int index,
                            size_t size, std::string_view instead);

/// &list[index] of the scene-set list `field` of `owner`; null (with the error above) when the
/// index is outside the list. `instead` says what the caller does then.
template <typename T>
const T* scene_element(const Component& owner, const std::vector<T>& list, int index,
                       std::string_view field, std::string_view instead = "skipped") {
    if (index >= 0 && static_cast<size_t>(index) < list.size()) return &list[index];
    log_outside_scene_list(owner, field, index, list.size(), instead);
    return nullptr;
}

/// The object form: the object, or a null handle (every operation on it does nothing).
inline SceneObject scene_object(const Component& owner, const std::vector<SceneObject>& list,
                                int index, std::string_view field) {
    const SceneObject* o = scene_element(owner, list, index, field);
    return o ? *o : SceneObject();
}

}  // namespace platform

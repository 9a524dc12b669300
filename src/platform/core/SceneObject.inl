#pragma once
// Template members of SceneObject.
#include <type_traits>

#include "platform/core/ObjectData.h"

namespace platform {

template <typename T>
T* SceneObject::get_component() const {
    const ObjectData* d = data();
    if (!d) return nullptr;
    for (Component* c : d->components)
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::get_components() const {
    std::vector<T*> out;
    const ObjectData* d = data();
    if (!d) return out;
    for (Component* c : d->components)
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

template <typename T>
T* SceneObject::get_component_in_children(bool include_inactive) const {
    std::vector<Component*> out;
    collect_in_children(include_inactive,
                        [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }, out, true);
    return out.empty() ? nullptr : dynamic_cast<T*>(out.front());
}

template <typename T>
std::vector<T*> SceneObject::get_components_in_children(bool include_inactive) const {
    std::vector<Component*> found;
    collect_in_children(include_inactive,
                        [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }, found,
                        false);
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) out.push_back(dynamic_cast<T*>(c));
    return out;
}

template <typename T>
T* SceneObject::get_component_in_parent() const {
    for (SceneObject o = *this; o; o = o.parent())
        if (T* t = o.get_component<T>()) return t;
    return nullptr;
}

template <typename T>
T* SceneObject::add_component() {
    ObjectData* d = data();
    if (!d) return nullptr;
    auto* c = new T();
    if constexpr (std::is_base_of_v<Behaviour, T>) set_hooks<T>(*c);
    attach_component(*this, c);
    return c;
}

}  // namespace platform

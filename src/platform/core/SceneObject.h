#pragma once
// SceneObject: a small copyable handle to an object placed in a scene. It compares equal to
// null once the object has been destroyed, so holding one across frames is always safe.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/SlotTable.h"

namespace platform {

class Component;
class World;
struct ObjectData;
struct TypeInfo;
struct Value;

class SceneObject {
public:
    SceneObject() = default;
    SceneObject(std::nullptr_t) {}
    explicit SceneObject(SlotId id) : id_(id) {}

    /// True while the object exists (not yet destroyed).
    bool valid() const { return data() != nullptr; }
    explicit operator bool() const { return valid(); }
    friend bool operator==(const SceneObject& a, const SceneObject& b) {
        // Two dead handles are equal (both read as null), as game code expects.
        if (!a.valid() && !b.valid()) return true;
        return a.id_ == b.id_;
    }
    friend bool operator==(const SceneObject& a, std::nullptr_t) { return !a.valid(); }

    SlotId id() const { return id_; }
    World* world() const;

    // Identity. Reading a dead handle gives empty values; writing to one is ignored.
    const std::string& name() const;
    void set_name(std::string name);
    const std::string& tag() const;
    void set_tag(std::string tag);
    bool compare_tag(std::string_view tag) const;
    int layer() const;
    void set_layer(int layer);

    // Activation. Activating runs on_create / on_enable of the whole subtree before it returns.
    bool active_self() const;
    bool active_in_hierarchy() const;
    void set_active(bool active);

    // Transform: local values are relative to the parent, the others in world space.
    Vec3 local_position() const;
    void set_local_position(const Vec3& p);
    Quat local_rotation() const;
    void set_local_rotation(const Quat& q);
    Vec3 local_scale() const;
    void set_local_scale(const Vec3& s);
    Vec3 local_euler_angles() const;
    void set_local_euler_angles(const Vec3& deg);

    Vec3 position() const;
    void set_position(const Vec3& p);
    Quat rotation() const;
    void set_rotation(const Quat& q);
    Vec3 euler_angles() const;
    void set_euler_angles(const Vec3& deg);
    /// World scale, ignoring shear from rotated non-uniform parents.
    Vec3 lossy_scale() const;
    /// Sets world position and rotation in one step.
    void set_position_and_rotation(const Vec3& p, const Quat& q);

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;
    void translate(const Vec3& delta_world);
    void translate_local(const Vec3& delta_local);
    /// Rotates by Euler degrees about the object's own axes.
    void rotate(const Vec3& euler_deg);
    void look_at(const Vec3& target, const Vec3& up = kVec3Up);
    Vec3 transform_point(const Vec3& local) const;
    Vec3 inverse_transform_point(const Vec3& world) const;
    Vec3 transform_direction(const Vec3& local) const;
    Vec3 inverse_transform_direction(const Vec3& world) const;
    /// Increases whenever the world pose of this object changes (own or an ancestor's move).
    uint64_t pose_version() const;

    // Hierarchy.
    SceneObject parent() const;
    /// Reparents; keep_world keeps the world pose, otherwise the local values are kept.
    void set_parent(SceneObject parent, bool keep_world = true);
    int child_count() const;
    /// Child by index in order; null when out of range.
    SceneObject child(int index) const;
    /// Child by name, or a path "a/b/c" of names; inactive children count. Null when missing.
    SceneObject find_child(std::string_view path) const;
    int sibling_index() const;
    void set_sibling_index(int index);
    SceneObject root() const;
    bool is_child_of(SceneObject ancestor) const;
    /// Path of names from the scene root, "Canvas/GameType".
    std::string path() const;

    // Components.
    const std::vector<Component*>& components() const;
    template <typename T>
    T* get_component() const;
    /// First component whose registered type is `type` or derives from it; null when none (or
    /// a dead handle). For code that knows the type by its registered name only.
    Component* get_component(const TypeInfo& type) const;
    template <typename T>
    std::vector<T*> get_components() const;
    /// First T on this object or a descendant, depth first; inactive ones only when asked.
    template <typename T>
    T* get_component_in_children(bool include_inactive = false) const;
    template <typename T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const;
    /// First T on this object or an ancestor.
    template <typename T>
    T* get_component_in_parent() const;
    /// Adds a component; if the object is active it is created and enabled at once.
    template <typename T>
    T* add_component();
    Component* add_component_of(std::string_view type_name);

    /// Calls the operation `op` on every component of this object that has it; none required.
    void send_message(std::string_view op) const;
    void send_message(std::string_view op, const Value& arg) const;

    /// The object data, or null for a dead handle. Engine internal.
    ObjectData* data() const;

private:
    void collect_in_children(bool include_inactive, bool (*match)(Component*),
                             std::vector<Component*>& out, bool first_only) const;
    SlotId id_{};
};

}  // namespace platform

// Template members are in SceneObject.inl, included by Component.h.

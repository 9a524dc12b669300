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
    /// The null handle, or the handle of the object in that slot (engine use).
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

    /// The slot id, kept after the object dies (valid() says whether it lives).
    SlotId id() const { return id_; }
    /// The world the object lives in; null for a dead handle.
    World* world() const;

    // Identity. Reading a dead handle gives empty values; writing to one is ignored.
    /// The object's name ("" for a dead handle); names need not be unique.
    const std::string& name() const;
    void set_name(std::string name);
    /// The tag ("" when none, or for a dead handle).
    const std::string& tag() const;
    void set_tag(std::string tag);
    /// True when the tag is exactly that (false for a dead handle).
    bool compare_tag(std::string_view tag) const;
    /// The layer, 0..31 (0 for a dead handle); a layer outside it logs an error and is not set.
    int layer() const;
    void set_layer(int layer);

    // Activation. Activating runs on_create / on_enable of the whole subtree before it returns.
    /// The own active flag; and the effective one (own flag and every ancestor's). Both false
    /// for a dead handle.
    bool active_self() const;
    bool active_in_hierarchy() const;
    /// Sets the own flag; hooks run only when the effective activity changes.
    void set_active(bool active);

    // Transform: local values are relative to the parent, the others in world space.
    /// Position, rotation (set normalised) and scale relative to the parent.
    Vec3 local_position() const;
    void set_local_position(const Vec3& p);
    Quat local_rotation() const;
    void set_local_rotation(const Quat& q);
    Vec3 local_scale() const;
    void set_local_scale(const Vec3& s);
    /// The local rotation as Euler degrees, in quat_from_euler_deg's order (each read in 0..360).
    Vec3 local_euler_angles() const;
    void set_local_euler_angles(const Vec3& deg);

    /// World position and rotation; setting one works out the local value under the parent.
    Vec3 position() const;
    void set_position(const Vec3& p);
    Quat rotation() const;
    void set_rotation(const Quat& q);
    /// The world rotation as Euler degrees (as local_euler_angles).
    Vec3 euler_angles() const;
    void set_euler_angles(const Vec3& deg);
    /// World scale, ignoring shear from rotated non-uniform parents.
    Vec3 lossy_scale() const;
    /// Sets world position and rotation in one step.
    void set_position_and_rotation(const Vec3& p, const Quat& q);

    /// The object's +z, +x and +y axes in world space (unit length; scale is left out).
    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;
    /// Moves by a world-space offset; translate_local by one along the object's own axes.
    void translate(const Vec3& delta_world);
    void translate_local(const Vec3& delta_local);
    /// Rotates by Euler degrees about the object's own axes.
    void rotate(const Vec3& euler_deg);
    /// Turns forward towards target (world); a target on the object's position changes nothing.
    void look_at(const Vec3& target, const Vec3& up = kVec3Up);
    /// Local to world and back, for points (pose and scale) and directions (rotation only); a
    /// dead handle returns the input.
    Vec3 transform_point(const Vec3& local) const;
    Vec3 inverse_transform_point(const Vec3& world) const;
    Vec3 transform_direction(const Vec3& local) const;
    Vec3 inverse_transform_direction(const Vec3& world) const;
    /// Increases whenever the world pose of this object changes (own or an ancestor's move).
    uint64_t pose_version() const;

    // Hierarchy.
    /// The parent, or null for a root (or a dead handle).
    SceneObject parent() const;
    /// Reparents; keep_world keeps the world pose, otherwise the local values are kept.
    void set_parent(SceneObject parent, bool keep_world = true);
    /// Children, active or not (0 for a dead handle).
    int child_count() const;
    /// Child by index in order; null when out of range.
    SceneObject child(int index) const;
    /// Child by name, or a path "a/b/c" of names; inactive children count. Null when missing.
    SceneObject find_child(std::string_view path) const;
    /// The place among the parent's children (0 for a root); set clamps the index and does
    /// nothing for a root.
    int sibling_index() const;
    void set_sibling_index(int index);
    /// The top of this object's hierarchy (itself for a root); null for a dead handle.
    SceneObject root() const;
    /// True when ancestor is this object or one above it; false for a null ancestor.
    bool is_child_of(SceneObject ancestor) const;
    /// Path of names from the scene root, "Canvas/GameType".
    std::string path() const;

    // Components.
    /// Every component in the order added (empty for a dead handle); pointers as get_component's.
    const std::vector<Component*>& components() const;
    /// The first component that is a T, in the order added, or null (also for a dead handle).
    /// Valid until the end of the frame; keep a Handle beyond it.
    template <typename T>
    T* get_component() const;
    /// First component whose registered type is `type` or derives from it; null when none (or
    /// a dead handle). For code that knows the type by its registered name only.
    Component* get_component(const TypeInfo& type) const;
    /// Every component that is a T, in the order added.
    template <typename T>
    std::vector<T*> get_components() const;
    /// First T on this object or a descendant, depth first; inactive ones only when asked.
    template <typename T>
    T* get_component_in_children(bool include_inactive = false) const;
    /// Every T on this object and its descendants, depth first; inactive ones only when asked.
    template <typename T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const;
    /// First T on this object or an ancestor.
    template <typename T>
    T* get_component_in_parent() const;
    /// Adds a component; if the object is active it is created and enabled at once.
    template <typename T>
    T* add_component();
    /// The same by registered type name; an unknown name logs an error and returns null.
    Component* add_component_of(std::string_view type_name);

    /// Calls the operation `op` on every component of this object that has it; none required.
    /// An inactive object gets no message; an argument of the wrong kind logs an error.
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

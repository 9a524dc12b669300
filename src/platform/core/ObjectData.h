#pragma once
// What a SceneObject handle points at. Engine internal: game code goes through SceneObject.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/SlotTable.h"

namespace platform {

class Component;
class World;
class SceneObject;

struct ObjectData {
    SlotId id;
    World* world = nullptr;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    bool active_self = true;
    bool active_in_hierarchy = false;
    bool in_world = false;         // false while a scene or template is being staged
    bool keep_across_loads = false;
    bool destroy_pending = false;
    bool destroying = false;

    Vec3 local_position{0.0f};
    Quat local_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 local_scale{1.0f};

    // World pose, recomputed on demand after a change of this object or an ancestor.
    mutable bool world_dirty = true;
    mutable glm::mat4 world_matrix{1.0f};
    mutable Quat world_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    uint64_t pose_version = 1;

    ObjectData* parent = nullptr;
    std::vector<ObjectData*> children;
    std::vector<Component*> components;  // owned

    /// After a change of the local pose: this object and its subtree recompute their world pose
    /// on next read, and their pose_version moves on.
    void mark_pose_dirty();
    /// The world matrix and rotation, recomputed (through the parents) when dirty; the reference
    /// stays valid as long as the object does.
    const glm::mat4& matrix() const;
    const Quat& rotation() const;
};

/// The process-wide table of live objects, behind every SceneObject handle.
SlotTable<ObjectData>& object_slots();

/// Attaches a new component (ownership passes to the object) and, when the object is
/// active in a world, creates and enables it.
void attach_component(SceneObject object, Component* component);

}  // namespace platform

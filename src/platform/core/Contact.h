#pragma once
// What a contact hook is told about the other side. Transient: valid only during the hook call.
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace platform {

class Component;

struct Contact {
    Component* other_collider = nullptr;  // the other side's collider component
    SceneObject other;                    // the object carrying that collider
    Component* other_body = nullptr;      // the other side's body, or null for a static collider
    Vec3 point{0.0f};                     // a contact point in world space (trigger: the other's centre)
    Vec3 normal{0.0f};                    // from the other side towards this one
    Vec3 relative_velocity{0.0f};
};

}  // namespace platform

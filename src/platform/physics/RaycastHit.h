#pragma once
// What a ray or line cast hit. Safe to keep across frames: the collider and body read as null
// once destroyed.
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

struct RaycastHit {
    Vec3 point{0.0f};    // world point on the collider's surface
    Vec3 normal{0.0f};   // surface normal there, facing the ray
    float distance = 0;  // from the ray's origin to the point
    Handle<Collider> collider;
    Handle<Rigidbody> rigidbody;  // the collider's body, if it has one
    SceneObject object;           // the collider's object
};

}  // namespace platform

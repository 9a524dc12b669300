#pragma once
// A camera-relative mover for a body: the device's own arrow keys (not the touch layer) walk it
// along the main camera's view, LeftShift runs, and it turns smoothly to face where it goes.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"

class CharMovement : public platform::Behaviour {
public:
    float speed = 2.0f;           // units per second walking
    float runSpeed = 5.0f;        // units per second with LeftShift
    float turnSmoothing = 15.0f;  // blend factor per second towards the heading
    platform::Vec3 movement{0.0f};
    platform::Handle<platform::Rigidbody> playerRigidBody;  // taken when created

    void on_create() override;
    void on_fixed_update() override;

    static void describe(platform::Type<CharMovement>& t);
};

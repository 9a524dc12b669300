#pragma once
// The third-person character kit's controller on the robot. This first version carries what the
// level controller reads and writes; walking, running, jumping and the damage intake come with
// the robot's movement.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kits/ThirdPersonCamera.h"

namespace platform {

class ThirdPersonCharacter : public Behaviour {
public:
    /// The follow camera that trails this character.
    Handle<ThirdPersonCamera> camera;

    static void describe(Type<ThirdPersonCharacter>& t);
};

}  // namespace platform

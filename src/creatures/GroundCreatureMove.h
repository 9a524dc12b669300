#pragma once
// The movement every ground creature shares: turn on the stick's x, walk (with gravity) along
// the facing on its y. The controllers differ only in what they do around it.
#include "platform/core/Component.h"

namespace platform {
class CharacterController;
}

struct GroundCreatureInput {
    float hori = 0.0f;  // stick x of this frame
    float vert = 0.0f;  // runSpeed × stick y: the walking speed, units per second
};

/// Turns `self`'s object by hori × frame time × rotateSpeed degrees and moves the controller
/// at runSpeed × "Vertical" along the facing.
GroundCreatureInput move_ground_creature(platform::Behaviour& self,
                                         platform::CharacterController* controller,
                                         float runSpeed, float rotateSpeed);

/// Keys I / M (I first) raise / lower the object by 15 units per second.
void rise_on_keys(platform::Behaviour& self);

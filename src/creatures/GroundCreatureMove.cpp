/*
 * Shared per-frame steps for walking creatures, which keep no state and work on the caller's
 * object.
 */
#include "creatures/GroundCreatureMove.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"

using namespace platform;

namespace {
constexpr float kRiseSpeed = 15.0f;  // units per second
}

GroundCreatureInput move_ground_creature(Behaviour& self, CharacterController* controller,
                                         float runSpeed, float rotateSpeed) {
    const Input& in = self.world().service<Input>();
    const float dt = self.world().clock().delta_time();
    GroundCreatureInput out;
    out.hori = in.get_axis("Horizontal");
    // Turning comes before the move, so forward() below already has this frame's heading. At 120
    // degrees per second, a 0.02 s frame turns 2.4 degrees.
    self.object().rotate({0.0f, out.hori * dt * rotateSpeed, 0.0f});
    const float v = in.get_axis("Vertical");
    out.vert = runSpeed * v;
    // Without a controller the creature still turns but does not walk.
    if (controller) controller->simple_move(self.object().forward() * runSpeed * v);
    return out;
}

void rise_on_keys(Behaviour& self) {
    const Input& in = self.world().service<Input>();
    const float dt = self.world().clock().delta_time();
    if (in.get_key("I"))
        self.object().translate({0.0f, kRiseSpeed * dt, 0.0f});
    else if (in.get_key("M"))
        self.object().translate({0.0f, -kRiseSpeed * dt, 0.0f});
}

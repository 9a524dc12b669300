/*
 * Moves an object straight towards its target each frame, while trigger contacts replace that
 * target with the next waypoint. The target is all the two share: a waypoint with an empty
 * nextPoint clears it, and the object stands still.
 */
#include "enemies/MoveAiPointsScript.h"

#include <glm/geometric.hpp>

#include "enemies/NextAiPointAssign.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace platform;

void MoveAiPointsScript::describe(Type<MoveAiPointsScript>& t) {
    t.field("target", &MoveAiPointsScript::target).field("speed", &MoveAiPointsScript::speed);
}

void MoveAiPointsScript::on_update() {
    if (!target) return;
    SceneObject self = object();
    const Vec3 to = target.position();
    self.look_at(to);
    const Vec3 gap = to - self.position();
    const float left = glm::length(gap);
    const float step = speed * world().clock().delta_time();
    // At speed 2 and a 0.5 s frame the step is 1: a gap of 4 is scaled by 1/4, while a gap of 0.8
    // lands on the point.
    if (left <= step)
        self.set_position(to);  // never past the point
    else if (left > 0.0f)
        self.translate(gap * (step / left));
}

void MoveAiPointsScript::on_trigger_enter(const Contact& contact) {
    if (!contact.other.compare_tag("AIPOINT")) return;
    const auto* waypoint = contact.other.get_component<NextAiPointAssign>();
    if (!waypoint) {
        log_warning("MoveAiPointsScript on '", object().path(), "': the waypoint '",
                    contact.other.path(), "' has no NextAiPointAssign; the target stays");
        return;
    }
    target = waypoint->nextPoint;
}

MS_REGISTER_TYPE(MoveAiPointsScript);

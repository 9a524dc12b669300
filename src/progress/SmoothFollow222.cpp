/*
 * Eases its object toward the target by a fixed fraction per update, so a gap of 10 becomes 9,
 * then 8.1.
 */
#include "progress/SmoothFollow222.h"

using namespace platform;

void SmoothFollow222::describe(Type<SmoothFollow222>& t) {
    t.field("target", &SmoothFollow222::target);
}

void SmoothFollow222::on_update() {
    if (!target) return;
    const Vec3 own = object().position();
    const Vec3 goal = target.position();
    if (own == goal) return;
    object().set_position_and_rotation(own + (goal - own) * 0.1f, target.rotation());
}

MS_REGISTER_TYPE(SmoothFollow222);

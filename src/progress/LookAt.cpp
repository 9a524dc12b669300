/*
 * Each frame takes the target from the owner that IsCar selects and turns this object to face it.
 */
#include "progress/LookAt.h"

#include <cmath>

#include "enemies/FindTargetAndAttack.h"
#include "enemies/FindTargetAndAttackCar.h"

using namespace platform;

void LookAt::describe(Type<LookAt>& t) {
    t.field("IsCar", &LookAt::IsCar)
        .field("ParentTrans", &LookAt::ParentTrans)
        .field("ParentCar", &LookAt::ParentCar);
}

void LookAt::on_update() {
    SceneObject target;
    if (IsCar) {
        if (ParentCar) target = ParentCar->target;
    } else if (ParentTrans) {
        target = ParentTrans->target;
    }
    if (!target) return;
    const Vec3 to = target.position() - object().position();
    // Closer than 0.0001 units there is no usable direction, and normalising would divide by
    // almost zero.
    if (glm::dot(to, to) < 1e-8f || !finite(to)) return;
    object().set_rotation(quat_look_rotation(glm::normalize(to)));
}

MS_REGISTER_TYPE(LookAt);

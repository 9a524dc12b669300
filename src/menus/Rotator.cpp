/*
 * Adds up frame time, samples the curve there and turns the object by the result.
 */
#include "menus/Rotator.h"

#include "platform/core/World.h"

using namespace platform;

void Rotator::describe(Type<Rotator>& t) {
    t.field("curve", &Rotator::curve).field("speed", &Rotator::speed);
}

void Rotator::on_update() {
    time += world().clock().delta_time();
    const float a = curve.evaluate(time);
    // A curve value of 0.5 and speed 4 add 2 degrees.
    const float yaw = object().euler_angles().y;
    object().set_euler_angles(Vec3(0.0f, yaw + a * speed, 0.0f));
}

MS_REGISTER_TYPE(Rotator);

/*
 * Turns a smoothed yaw towards the target's heading, derives a place behind the target from it,
 * moves the camera part of the way there and then aims it. The yaw is shared state that goal()
 * reads, so it has to be updated before goal() is called. snap() takes the same steps without
 * smoothing, for the first placement and for large jumps.
 */
#include "platform/vehicle/CarFollowCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace platform {

namespace {

/// Share of the remaining way covered this frame: exponential, so frame-rate independent.
float follow_share(float rate_per_s, float dt_s) {
    // A share of 1 covers the whole way at once. Otherwise a rate of 6 at dt 1/60 gives 1 -
    // exp(-0.1), about 0.095.
    if (!std::isfinite(rate_per_s) || rate_per_s <= 0.0f) return 1.0f;
    return 1.0f - std::exp(-rate_per_s * dt_s);
}

float finite_or(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

void CarFollowCamera::describe(Type<CarFollowCamera>& t) {
    t.field("target", &CarFollowCamera::target)
        .field("distance", &CarFollowCamera::distance)
        .field("height", &CarFollowCamera::height)
        .field("look_height", &CarFollowCamera::look_height)
        .field("position_smoothing", &CarFollowCamera::position_smoothing)
        .field("rotation_smoothing", &CarFollowCamera::rotation_smoothing)
        .field("snap_distance", &CarFollowCamera::snap_distance)
        .op("snap", &CarFollowCamera::snap);
}

float CarFollowCamera::target_yaw(float fallback) const {
    const Vec3 f = target.forward();
    // Near vertical the horizontal part is too short to give a steady heading, so the caller's yaw
    // stands.
    if (f.x * f.x + f.z * f.z < 1e-4f) return fallback;
    return glm::degrees(std::atan2(f.x, f.z));
}

Vec3 CarFollowCamera::goal() const {
    if (!target) return object().position();
    const float yaw = glm::radians(yaw_deg_);
    const Vec3 back(std::sin(yaw), 0.0f, std::cos(yaw));
    return target.position() - back * finite_or(distance, 6.0f) +
           Vec3(0.0f, finite_or(height, 2.5f), 0.0f);
}

void CarFollowCamera::look() {
    const Vec3 at = target.position() + Vec3(0.0f, finite_or(look_height, 1.0f), 0.0f);
    if (glm::length(at - object().position()) > 1e-4f) object().look_at(at);
}

void CarFollowCamera::snap() {
    if (!target) return;
    yaw_deg_ = target_yaw(yaw_deg_);
    object().set_position(goal());
    look();
    placed_ = true;
}

void CarFollowCamera::on_start() {
    snap();
}

void CarFollowCamera::on_late_update() {
    if (!target) return;
    // on_start places nothing while the target is unset; the first update that has one jumps
    // instead of gliding in.
    if (!placed_) {
        snap();
        return;
    }
    const float dt = world().clock().delta_time();
    if (dt <= 0.0f) return;  // frozen game time: hold exactly where we are
    // Swing round the short way.
    const float wanted = target_yaw(yaw_deg_);
    // From 170 to -170 the raw difference is -340, which becomes +20; the next line wraps the sum
    // back into -180..180.
    const float diff = std::remainder(wanted - yaw_deg_, 360.0f);
    yaw_deg_ = std::remainder(yaw_deg_ + diff * follow_share(rotation_smoothing, dt), 360.0f);
    const Vec3 place = goal();
    const Vec3 now = object().position();
    // A negative limit counts as 0, so any offset then snaps, which also drops the yaw smoothing.
    if (glm::length(place - now) > std::max(finite_or(snap_distance, 30.0f), 0.0f)) {
        snap();
        return;
    }
    object().set_position(glm::mix(now, place, follow_share(position_smoothing, dt)));
    look();
}

MS_REGISTER_TYPE(CarFollowCamera);

}  // namespace platform

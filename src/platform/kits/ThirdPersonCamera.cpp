#include "platform/kits/ThirdPersonCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/Angles.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

namespace {

/// Yaw of a direction on the ground plane, or `fallback` when it points straight up or down.
float yaw_of(const Vec3& dir, float fallback) {
    if (dir.x * dir.x + dir.z * dir.z < 1e-8f) return fallback;
    return glm::degrees(std::atan2(dir.x, dir.z));
}

/// A bad scene value is logged once and replaced, so the camera never flies off to NaN.
void keep_sane(float& v, float fallback, bool may_be_negative, const ThirdPersonCamera& cam,
               const char* field) {
    if (std::isfinite(v) && (may_be_negative || v >= 0.0f)) return;
    log_warning("ThirdPersonCamera on '", cam.object().path(), "': ", field, " = ", v,
                " is not a usable value; using ", fallback, " (set a finite",
                may_be_negative ? "" : ", non-negative", " number)");
    v = fallback;
}

}  // namespace

void ThirdPersonCamera::describe(Type<ThirdPersonCamera>& t) {
    t.field("target", &ThirdPersonCamera::target)
        .field("default_distance", &ThirdPersonCamera::default_distance)
        .field("height", &ThirdPersonCamera::height)
        .field("rotation_smoothing", &ThirdPersonCamera::rotation_smoothing)
        .field("turn_with_camera", &ThirdPersonCamera::turn_with_camera)
        .field("min_distance", &ThirdPersonCamera::min_distance)
        .field("max_distance", &ThirdPersonCamera::max_distance)
        .field("orbit_x_axis", &ThirdPersonCamera::orbit_x_axis)
        .field("orbit_y_axis", &ThirdPersonCamera::orbit_y_axis)
        .field("orbit_speed", &ThirdPersonCamera::orbit_speed)
        .field("min_pitch", &ThirdPersonCamera::min_pitch)
        .field("max_pitch", &ThirdPersonCamera::max_pitch)
        .field("recenter_delay_s", &ThirdPersonCamera::recenter_delay_s)
        .field("collision_layers", &ThirdPersonCamera::collision_layers)
        .field("collision_padding", &ThirdPersonCamera::collision_padding)
        .field("zoom_smoothing", &ThirdPersonCamera::zoom_smoothing)
        .op("Snap", &ThirdPersonCamera::snap);
}

Vec3 ThirdPersonCamera::focus_point() const {
    const float h = std::isfinite(height) ? height : 0.0f;
    return target.position() + Vec3(0.0f, h * 0.5f, 0.0f);
}

void ThirdPersonCamera::on_enable() {
    // Shown again (a form switch back to the robot): start from behind the target, not from
    // wherever the camera was left.
    initialised_ = false;
    keep_sane(min_distance, 0.5f, false, *this, "min_distance");
    keep_sane(max_distance, 50.0f, false, *this, "max_distance");
    if (max_distance < min_distance) {
        log_warning("ThirdPersonCamera on '", object().path(), "': max_distance ", max_distance,
                    " is below min_distance ", min_distance, "; using min_distance for both");
        max_distance = min_distance;
    }
    keep_sane(orbit_speed, 3.0f, true, *this, "orbit_speed");
    keep_sane(min_pitch, -20.0f, true, *this, "min_pitch");
    keep_sane(max_pitch, 60.0f, true, *this, "max_pitch");
    min_pitch = std::clamp(min_pitch, -89.0f, 89.0f);
    max_pitch = std::clamp(max_pitch, min_pitch, 89.0f);
    keep_sane(recenter_delay_s, 1.5f, false, *this, "recenter_delay_s");
    keep_sane(collision_padding, 0.2f, false, *this, "collision_padding");
    keep_sane(zoom_smoothing, 4.0f, false, *this, "zoom_smoothing");
}

float ThirdPersonCamera::obstruction(const Vec3& from, const Vec3& to) const {
    Physics* physics = world().find_service<Physics>();
    if (!physics) return -1.0f;  // no colliders in this world: nothing can block the view
    uint32_t mask = collision_layers;
    if (const int player = Layers::by_name("Player"); player >= 0) mask &= ~(1u << player);
    const Vec3 dir = glm::normalize(to - from);
    const float total = glm::length(to - from);
    // The target's own colliders may sit on any layer: step through them, a few at most.
    float travelled = 0.0f;
    for (int i = 0; i < 4 && travelled < total; ++i) {
        RaycastHit hit;
        const Vec3 start = from + dir * travelled;
        if (!physics->linecast(start, to, mask, hit, QueryTriggers::Ignore)) return -1.0f;
        if (hit.object != target && !hit.object.is_child_of(target))
            return travelled + hit.distance;
        travelled += hit.distance + 0.05f;
    }
    return -1.0f;
}

void ThirdPersonCamera::on_late_update() {
    if (!target) return;
    // Frozen game time (pause, end panels): the camera holds exactly where it is.
    const float dt = world().clock().delta_time();
    if (!(dt > 0.0f)) return;

    const float target_yaw = yaw_of(target.forward(), yaw_deg_);
    if (!initialised_) {
        yaw_deg_ = target_yaw;
        pitch_deg_ = 0.0f;
        recenter_hold_s_ = 0.0f;
        line_length_ = -1.0f;  // placed straight at the resting distance below
        initialised_ = true;
    }

    // Orbit.
    Input& in = world().service<Input>();
    const float dx = orbit_x_axis.empty() ? 0.0f : in.get_axis(orbit_x_axis);
    const float dy = orbit_y_axis.empty() ? 0.0f : in.get_axis(orbit_y_axis);
    if (orbit_speed != 0.0f && (dx != 0.0f || dy != 0.0f) && std::isfinite(dx) &&
        std::isfinite(dy)) {
        yaw_deg_ += dx * orbit_speed;
        pitch_deg_ -= dy * orbit_speed;  // the view goes up, so the camera goes down
        recenter_hold_s_ = recenter_delay_s;
    } else {
        recenter_hold_s_ = std::max(0.0f, recenter_hold_s_ - dt);
    }
    pitch_deg_ = std::clamp(pitch_deg_, min_pitch, max_pitch);

    // Swing back behind the target, unless the target turns with the camera (then the camera
    // leads and the character follows its yaw).
    if (!turn_with_camera && recenter_hold_s_ <= 0.0f) {
        const float smoothing = std::isfinite(rotation_smoothing) ? rotation_smoothing : 0.0f;
        const float k = 1.0f - std::exp(-std::max(0.0f, smoothing) * dt);
        yaw_deg_ += wrap_deg(target_yaw - yaw_deg_) * k;
        pitch_deg_ += (0.0f - pitch_deg_) * k;
    }
    yaw_deg_ = wrap_deg(yaw_deg_);

    // Where the camera wants to be, then what is in the way.
    const float distance = std::clamp(std::isfinite(default_distance) ? default_distance : 0.0f,
                                      min_distance, max_distance);
    const float h = std::isfinite(height) ? height : 0.0f;
    const float yaw = glm::radians(yaw_deg_), pitch = glm::radians(pitch_deg_);
    const Vec3 forward(std::sin(yaw), 0.0f, std::cos(yaw));
    const Vec3 focus = focus_point();
    const Vec3 wanted = target.position() - forward * (distance * std::cos(pitch)) +
                        Vec3(0.0f, h + distance * std::sin(pitch), 0.0f);
    const float full = glm::length(wanted - focus);
    if (!(full > 1e-4f)) {
        object().set_position(wanted);
        return;
    }
    const Vec3 dir = (wanted - focus) / full;

    float allowed = full;
    if (const float hit = obstruction(focus, wanted); hit >= 0.0f)
        allowed = std::clamp(hit - collision_padding, std::min(min_distance, full), full);
    // In at once (never show the inside of a wall), back out smoothly.
    if (line_length_ < 0.0f || allowed < line_length_) {
        line_length_ = allowed;
    } else {
        line_length_ += (allowed - line_length_) * (1.0f - std::exp(-zoom_smoothing * dt));
    }

    object().set_position(focus + dir * line_length_);
    object().look_at(focus);
}

MS_REGISTER_TYPE(ThirdPersonCamera);

}  // namespace platform

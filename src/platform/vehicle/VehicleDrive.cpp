#include "platform/vehicle/VehicleDrive.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehiclePedals.h"

namespace platform {

namespace {

// Below this forward speed (units/s) a reversed throttle drives backwards instead of braking.
constexpr float kSwitchSpeed = 0.5f;
// Share of a wheel's sideways slip one physics step takes out. The whole slip would overshoot
// the yaw (the wheels together act on more than the body's turning inertia) and make it wobble.
constexpr float kLateralStiffness = 0.8f;
// The motor fades out over the last tenth of the top speed and pulls back above it.
constexpr float kLimiterBand = 0.1f;
constexpr float kMinLimiterBand = 0.1f;  // units/s, so a top speed near 0 does not divide by 0
// A wheel ray that meets the car's own collider goes on past it, at most this many times.
constexpr int kMaxSelfHits = 4;
constexpr float kSelfHitStep = 1e-3f;
// Stability of springs driven once per physics step: heave ω·dt ≤ 0.5 and damping ≤ 0.4 of the
// wheel's mass per step keep the faster roll and pitch modes stable too (docs/vehicle.md).
constexpr float kMaxStiffnessPerStep2 = 0.25f;
constexpr float kMaxDampingPerStep = 0.4f;
// The engine readout.
constexpr int kGears = 5;
constexpr float kIdleRpm = 900.0f;
constexpr float kRedlineRpm = 6500.0f;
constexpr float kStandingSpeed = 0.3f;  // units/s

enum WarnBit : int {
    kWarnBody = 0,
    kWarnRest,
    kWarnRadius,
    kWarnStiffness,
    kWarnDamping,
    kWarnAntiRoll,
    kWarnGrip,
    kWarnMotor,
    kWarnBrake,
    kWarnTop,
    kWarnReverse,
    kWarnCoast,
    kWarnDownforce,
    kWarnSteer,
    kWarnStiffLimit,
    kWarnDampLimit,
};

float clamp_unit(float v) {
    return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}
float sign_of(float v) {
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

/// The field defaults, the one place bad scene values fall back to.
const VehicleDrive& defaults() {
    static const VehicleDrive d;
    return d;
}

}  // namespace

struct VehicleDrive::Tuning {
    float rest, radius, stiffness, damping, anti_roll, grip, motor, brake, top, reverse, coast,
        downforce, max_steer, high_speed_steer, steer_speed;
};

void VehicleDrive::describe(Type<VehicleDrive>& t) {
    t.field("wheel_positions", &VehicleDrive::wheel_positions)
        .field("wheel_objects", &VehicleDrive::wheel_objects)
        .field("suspension_length", &VehicleDrive::suspension_length)
        .field("wheel_radius", &VehicleDrive::wheel_radius)
        .field("spring_stiffness", &VehicleDrive::spring_stiffness)
        .field("damping", &VehicleDrive::damping)
        .field("anti_roll", &VehicleDrive::anti_roll)
        .field("grip", &VehicleDrive::grip)
        .field("max_motor_force", &VehicleDrive::max_motor_force)
        .field("max_brake_force", &VehicleDrive::max_brake_force)
        .field("max_steer_angle", &VehicleDrive::max_steer_angle)
        .field("high_speed_steer", &VehicleDrive::high_speed_steer)
        .field("steer_speed", &VehicleDrive::steer_speed)
        .field("top_speed", &VehicleDrive::top_speed)
        .field("reverse_speed", &VehicleDrive::reverse_speed)
        .field("coast_deceleration", &VehicleDrive::coast_deceleration)
        .field("downforce", &VehicleDrive::downforce)
        .field("front_wheel_drive", &VehicleDrive::front_wheel_drive)
        .field("rear_wheel_drive", &VehicleDrive::rear_wheel_drive)
        .field("ground_layers", &VehicleDrive::ground_layers)
        .field("use_input", &VehicleDrive::use_input)
        .field("throttle_axis", &VehicleDrive::throttle_axis)
        .field("steer_axis", &VehicleDrive::steer_axis)
        .field("brake_key", &VehicleDrive::brake_key)
        .op("set_throttle", &VehicleDrive::set_throttle)
        .op("set_steer", &VehicleDrive::set_steer)
        .op("set_brake", &VehicleDrive::set_brake);
}

void VehicleDrive::set_throttle(float throttle) {
    code_throttle_ = clamp_unit(throttle);
}
void VehicleDrive::set_steer(float steer) {
    code_steer_ = clamp_unit(steer);
}
void VehicleDrive::set_brake(float brake) {
    code_brake_ = std::isfinite(brake) ? std::clamp(brake, 0.0f, 1.0f) : 0.0f;
}

const WheelState& VehicleDrive::wheel(int index) const {
    assert(index >= 0 && index < kWheelCount);
    return wheels_[static_cast<size_t>(std::clamp(index, 0, kWheelCount - 1))];
}

void VehicleDrive::warn_once(int bit, const std::string& text) {
    if (warned_ & (1u << bit)) return;
    warned_ |= 1u << bit;
    log_warning("VehicleDrive on '", object().path(), "': ", text);
}

Rigidbody* VehicleDrive::find_body() {
    if (Rigidbody* rb = body_.get()) return rb;
    Rigidbody* rb = get_component<Rigidbody>();
    body_ = rb;
    if (!rb)
        warn_once(kWarnBody,
                  "needs a Rigidbody on the same object (and a collider for the "
                  "car's body); the car does not drive until one is added");
    return rb;
}

void VehicleDrive::on_start() {
    find_body();
}

void VehicleDrive::on_disable() {
    throttle_ = brake_input_ = brake_ = steer_ = 0.0f;
    grounded_ = 0;
    for (WheelState& w : wheels_) w.grounded = false;
}

void VehicleDrive::read_input() {
    if (!use_input) {
        throttle_ = code_throttle_;
        steer_ = code_steer_;
        brake_input_ = code_brake_;
        return;
    }
    Input& in = world().service<Input>();
    float t = throttle_axis.empty() ? 0.0f : in.get_axis(throttle_axis);
    float s = steer_axis.empty() ? 0.0f : in.get_axis(steer_axis);
    float b = !brake_key.empty() && in.get_key(brake_key) ? 1.0f : 0.0f;
    if (const VehiclePedals* pedals = world().find_service<VehiclePedals>()) {
        const PedalState p = pedals->state_for(object());
        // The pedals are the axes under a thumb: gas and brake are "Vertical" ±1.
        t += (p.gas ? 1.0f : 0.0f) - (p.brake ? 1.0f : 0.0f);
        s += (p.right ? 1.0f : 0.0f) - (p.left ? 1.0f : 0.0f);
    }
    throttle_ = clamp_unit(t);
    steer_ = clamp_unit(s);
    brake_input_ = b;
}

VehicleDrive::Tuning VehicleDrive::tuning(float mass, float dt_s) {
    const VehicleDrive& d = defaults();
    // A value that is not a number or below its floor is reported once and replaced.
    auto safe = [&](float v, float fallback, float floor, bool strict, int bit, const char* name) {
        const bool ok = std::isfinite(v) && (strict ? v > floor : v >= floor);
        if (ok) return v;
        warn_once(bit, cat(name, " must be a number ", strict ? "above " : "of at least ", floor,
                           " (got ", v, "); using ", fallback));
        return fallback;
    };
    Tuning t{};
    t.rest =
        safe(suspension_length, d.suspension_length, 0.0f, true, kWarnRest, "suspension_length");
    t.radius = safe(wheel_radius, d.wheel_radius, 0.0f, false, kWarnRadius, "wheel_radius");
    t.stiffness =
        safe(spring_stiffness, d.spring_stiffness, 0.0f, true, kWarnStiffness, "spring_stiffness");
    t.damping = safe(damping, d.damping, 0.0f, false, kWarnDamping, "damping");
    t.anti_roll = safe(anti_roll, d.anti_roll, 0.0f, false, kWarnAntiRoll, "anti_roll");
    t.grip = safe(grip, d.grip, 0.0f, false, kWarnGrip, "grip");
    t.motor = safe(max_motor_force, d.max_motor_force, 0.0f, false, kWarnMotor, "max_motor_force");
    t.brake = safe(max_brake_force, d.max_brake_force, 0.0f, false, kWarnBrake, "max_brake_force");
    t.top = safe(top_speed, d.top_speed, 0.0f, false, kWarnTop, "top_speed");
    t.reverse = safe(reverse_speed, d.reverse_speed, 0.0f, false, kWarnReverse, "reverse_speed");
    t.coast = safe(coast_deceleration, d.coast_deceleration, 0.0f, false, kWarnCoast,
                   "coast_deceleration");
    t.downforce = safe(downforce, d.downforce, 0.0f, false, kWarnDownforce, "downforce");
    t.max_steer =
        safe(max_steer_angle, d.max_steer_angle, 0.0f, false, kWarnSteer, "max_steer_angle");
    t.max_steer = std::min(t.max_steer, 89.0f);
    t.high_speed_steer = std::isfinite(high_speed_steer) ? std::clamp(high_speed_steer, 0.0f, 1.0f)
                                                         : d.high_speed_steer;
    t.steer_speed = std::isfinite(steer_speed) && steer_speed > 0.0f ? steer_speed : d.steer_speed;

    // Springs stiffer than one physics step can follow gain energy every step and throw the car
    // about; cap them for this body's mass, and say how to get the stiffness wanted.
    const float wheel_mass = mass / kWheelCount;
    const float max_stiffness = kMaxStiffnessPerStep2 * wheel_mass / (dt_s * dt_s);
    if (t.stiffness + 2.0f * t.anti_roll > max_stiffness) {
        warn_once(kWarnStiffLimit,
                  cat("spring_stiffness ", t.stiffness, " plus twice anti_roll ", t.anti_roll,
                      " is too stiff for a ", mass, " kg body at ", 1.0f / dt_s,
                      " physics steps per second; capped at ", max_stiffness,
                      " (raise the Rigidbody's mass or soften the springs)"));
        t.stiffness = std::min(t.stiffness, max_stiffness);
        t.anti_roll = std::max(0.0f, (max_stiffness - t.stiffness) * 0.5f);
    }
    const float max_damping = kMaxDampingPerStep * wheel_mass / dt_s;
    if (t.damping > max_damping) {
        warn_once(kWarnDampLimit,
                  cat("damping ", t.damping, " is too strong for a ", mass, " kg body at ",
                      1.0f / dt_s, " physics steps per second; capped at ", max_damping));
        t.damping = max_damping;
    }
    return t;
}

namespace {

/// Bullet's ray test against convex shapes converges only to about 2 cm, which a stiff spring
/// turns into a constant shiver. Boxes and spheres (nearly all level ground) are measured again
/// exactly along the same ray; anything else keeps Bullet's answer (meshes are exact already).
void refine_hit(const Vec3& origin, const Vec3& dir, RaycastHit& hit) {
    const Collider* c = hit.collider.get();
    if (!c) return;
    const WorldShape s = c->world_shape();
    // Only a result close to Bullet's is taken, so a disagreement about an edge keeps the hit.
    constexpr float kAgree = 0.1f;
    if (s.kind == ShapeKind::Box) {
        const Quat inv = glm::inverse(s.rotation);
        const Vec3 o = inv * (origin - s.centre);
        const Vec3 d = inv * dir;
        float t_in = -Physics::kInfinity, t_out = Physics::kInfinity;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(d[i]) < 1e-8f) {
                if (std::fabs(o[i]) > s.half_extents[i]) return;
                continue;
            }
            float a = (-s.half_extents[i] - o[i]) / d[i];
            float b = (s.half_extents[i] - o[i]) / d[i];
            if (a > b) std::swap(a, b);
            if (a > t_in) {
                t_in = a;
                axis = i;
            }
            t_out = std::min(t_out, b);
        }
        if (axis < 0 || t_in > t_out || t_in < 0.0f || std::fabs(t_in - hit.distance) > kAgree)
            return;
        Vec3 n(0.0f);
        n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
        hit.distance = t_in;
        hit.point = origin + dir * t_in;
        hit.normal = s.rotation * n;
    } else if (s.kind == ShapeKind::Sphere) {
        const Vec3 m = origin - s.centre;
        const float b = glm::dot(m, dir);
        const float disc = b * b - (glm::dot(m, m) - s.radius * s.radius);
        if (disc < 0.0f) return;
        const float t = -b - std::sqrt(disc);
        if (t < 0.0f || std::fabs(t - hit.distance) > kAgree) return;
        hit.distance = t;
        hit.point = origin + dir * t;
        hit.normal = glm::normalize(hit.point - s.centre);
    }
}

}  // namespace

bool VehicleDrive::cast_wheel(const Vec3& mount, const Vec3& down, float length,
                              RaycastHit& hit) const {
    Physics& physics = world().service<Physics>();
    const Rigidbody* self_body = body_.get();
    const SceneObject self = object();
    Vec3 origin = mount;
    float travelled = 0.0f;
    for (int i = 0; i < kMaxSelfHits; ++i) {
        // Triggers (pickups, zones) are no road.
        if (!physics.raycast(origin, down, length - travelled, ground_layers, hit,
                             QueryTriggers::Ignore))
            return false;
        const bool own = (self_body && hit.rigidbody.get() == self_body) || hit.object == self ||
                         hit.object.is_child_of(self);
        if (!own) {
            refine_hit(origin, down, hit);
            // Bullet's early answer may have reached ground that is really just out of reach.
            if (hit.distance > length - travelled) return false;
            hit.distance += travelled;
            return true;
        }
        const float skip = hit.distance + kSelfHitStep;
        origin += down * skip;
        travelled += skip;
        if (travelled >= length) return false;
    }
    return false;
}

void VehicleDrive::on_fixed_update() {
    Rigidbody* rb = find_body();
    if (!rb) return;
    read_input();
    const SceneObject self = object();
    const Vec3 up = self.up();
    const Vec3 forward = self.forward();
    const Vec3 velocity = rb->velocity();
    if (rb->is_kinematic || !rb->is_active_and_enabled()) {
        // Carried by code (a transformation rig): the wheels have nothing to push.
        grounded_ = 0;
        for (WheelState& w : wheels_) w.grounded = false;
        brake_ = 0.0f;
        update_readouts(velocity, forward);
        return;
    }

    const float dt = world().clock().fixed_delta_time();
    const float mass = std::max(rb->mass, 1e-3f);
    const Tuning tu = tuning(mass, dt);
    const float wheel_mass = mass / kWheelCount;
    const float forward_speed = glm::dot(velocity, forward);

    // Steering: the wheels turn towards the input at steer_speed, less far at speed.
    const float speed_share =
        tu.top > 0.0f ? std::clamp(std::fabs(forward_speed) / tu.top, 0.0f, 1.0f) : 1.0f;
    const float lock = tu.max_steer * (1.0f + (tu.high_speed_steer - 1.0f) * speed_share);
    const float turn = tu.steer_speed * dt;
    steer_angle_ += std::clamp(steer_ * lock - steer_angle_, -turn, turn);

    // Gas against the motion brakes; from (nearly) standing it drives that way.
    float motor = 0.0f;
    float brake = brake_input_;
    if (throttle_ > 0.0f) {
        if (forward_speed < -kSwitchSpeed)
            brake = std::max(brake, throttle_);
        else
            motor = throttle_;
    } else if (throttle_ < 0.0f) {
        if (forward_speed > kSwitchSpeed)
            brake = std::max(brake, -throttle_);
        else
            motor = throttle_;
    }
    brake_ = brake;
    // Speed limiter: full pull until the last tenth of the limit, pulling back above it.
    if (motor > 0.0f)
        motor *=
            std::clamp((tu.top - forward_speed) / std::max(kLimiterBand * tu.top, kMinLimiterBand),
                       -1.0f, 1.0f);
    else if (motor < 0.0f)
        motor *= std::clamp(
            (tu.reverse + forward_speed) / std::max(kLimiterBand * tu.reverse, kMinLimiterBand),
            -1.0f, 1.0f);
    const int driven = (front_wheel_drive ? 2 : 0) + (rear_wheel_drive ? 2 : 0);

    // Pass 1: where each wheel meets the ground.
    const Vec3 down = -up;
    const float reach = tu.rest + tu.radius;
    std::array<Vec3, kWheelCount> mounts{};
    grounded_ = 0;
    for (int i = 0; i < kWheelCount; ++i) {
        WheelState& w = wheels_[static_cast<size_t>(i)];
        mounts[static_cast<size_t>(i)] =
            self.transform_point(wheel_positions[static_cast<size_t>(i)]);
        RaycastHit hit;
        w.grounded = cast_wheel(mounts[static_cast<size_t>(i)], down, reach, hit);
        w.suspension_force = 0.0f;
        if (!w.grounded) {
            w.compression = 0.0f;
            w.ground = SceneObject();
            continue;
        }
        ++grounded_;
        w.compression = reach - hit.distance;
        w.contact_point = hit.point;
        w.contact_normal = hit.normal;
        w.ground = hit.object;
    }

    // Pass 2: springs, dampers and the anti-roll bars of the two axles.
    for (int i = 0; i < kWheelCount; ++i) {
        WheelState& w = wheels_[static_cast<size_t>(i)];
        if (!w.grounded) continue;
        const float closing = -glm::dot(rb->point_velocity(mounts[static_cast<size_t>(i)]), up);
        w.suspension_force = tu.stiffness * w.compression + tu.damping * closing;
    }
    for (int axle = 0; axle < kWheelCount; axle += 2) {
        WheelState& l = wheels_[static_cast<size_t>(axle)];
        WheelState& r = wheels_[static_cast<size_t>(axle + 1)];
        const float roll = (l.compression - r.compression) * tu.anti_roll;
        if (l.grounded) l.suspension_force += roll;
        if (r.grounded) r.suspension_force -= roll;
    }

    // Pass 3: push, grip, drive and brake at each grounded wheel.
    const Vec3 com = rb->world_center_of_mass();
    const Quat steer_turn = glm::angleAxis(glm::radians(steer_angle_), up);
    for (int i = 0; i < kWheelCount; ++i) {
        WheelState& w = wheels_[static_cast<size_t>(i)];
        if (!w.grounded) continue;
        // Springs push, never pull: a wheel leaving a bump lets go.
        w.suspension_force = std::max(0.0f, w.suspension_force);
        rb->add_force_at_position(up * w.suspension_force, mounts[static_cast<size_t>(i)]);

        const bool front = i < 2;
        const Vec3 heading = front ? steer_turn * forward : forward;
        const Vec3 n = w.contact_normal;
        Vec3 along = heading - n * glm::dot(heading, n);
        const float along_len = glm::length(along);
        if (along_len < 1e-4f) continue;  // standing on a wall: no tyre force
        along /= along_len;
        const Vec3 side = glm::normalize(glm::cross(n, along));  // the wheel's right

        // Applied at the height of the centre of mass, so tyre forces turn the car about its up
        // axis but never lift a wheel or tip it over in a hard turn. The slip is measured at the
        // same point: measured at the contact, a body rocking on its springs would read as
        // sliding and the grip would shake it sideways.
        const Vec3 at = w.contact_point + up * glm::dot(com - w.contact_point, up);
        const Vec3 v = rb->point_velocity(at);
        const float v_along = glm::dot(v, along);
        const float v_side = glm::dot(v, side);
        const float stop = std::fabs(v_along) * wheel_mass / dt;  // stops this wheel's share now

        float f_side = -v_side * wheel_mass / dt * kLateralStiffness;
        float f_along = 0.0f;
        if ((front ? front_wheel_drive : rear_wheel_drive) && driven > 0)
            f_along += motor * tu.motor / static_cast<float>(driven);
        if (brake > 0.0f)
            f_along -= sign_of(v_along) * std::min(brake * tu.brake / kWheelCount, stop);
        else if (motor == 0.0f)
            f_along -= sign_of(v_along) * std::min(tu.coast * wheel_mass, stop);
        // The tyre holds at most grip × its load, shared between driving and cornering.
        const float limit = tu.grip * w.suspension_force;
        const float total = std::sqrt(f_along * f_along + f_side * f_side);
        if (total > limit && total > 0.0f) {
            const float k = limit / total;
            f_along *= k;
            f_side *= k;
        }
        rb->add_force_at_position(along * f_along + side * f_side, at);
    }
    if (grounded_ > 0 && tu.downforce > 0.0f)
        rb->add_force(-up * (tu.downforce * glm::dot(velocity, velocity)));

    update_readouts(velocity, forward);
}

void VehicleDrive::update_readouts(const Vec3& velocity, const Vec3& forward) {
    speed_ = glm::length(velocity);
    forward_speed_ = glm::dot(velocity, forward);
    const float range = kRedlineRpm - kIdleRpm;
    const float top = std::max(top_speed, kMinLimiterBand);
    if (std::fabs(forward_speed_) < kStandingSpeed) {
        gear_ = 0;
        rpm_ = kIdleRpm + range * 0.25f * std::fabs(throttle_);  // revving at a standstill
    } else if (forward_speed_ < 0.0f) {
        gear_ = -1;
        rpm_ = kIdleRpm +
               range * std::clamp(-forward_speed_ / std::max(reverse_speed, kMinLimiterBand), 0.0f,
                                  1.0f);
    } else {
        const float share = std::clamp(forward_speed_ / top, 0.0f, 1.0f) * kGears;
        gear_ = std::clamp(static_cast<int>(share) + 1, 1, kGears);
        const float within = std::clamp(share - static_cast<float>(gear_ - 1), 0.0f, 1.0f);
        // After a shift the engine drops to mid revs, not to idle.
        const float from = gear_ == 1 ? 0.0f : 0.45f;
        rpm_ = kIdleRpm + range * (from + (1.0f - from) * within);
    }
}

void VehicleDrive::on_update() {
    place_wheel_visuals();
}

void VehicleDrive::place_wheel_visuals() {
    const size_t n = std::min(wheel_objects.size(), static_cast<size_t>(kWheelCount));
    if (n == 0) return;
    const SceneObject self = object();
    const Quat car = self.rotation();
    const Vec3 down = -self.up();
    const float dt = world().clock().delta_time();
    const float rest = std::isfinite(suspension_length) ? std::max(suspension_length, 0.0f) : 0.0f;
    const float radius = std::isfinite(wheel_radius) && wheel_radius > 1e-3f ? wheel_radius : 1e-3f;
    for (size_t i = 0; i < n; ++i) {
        SceneObject visual = wheel_objects[i];
        if (!visual || visual == self) continue;
        WheelState& w = wheels_[i];
        if (!(visual_for_[i] == visual) || !visual_for_[i].valid()) {
            // The visual's own turn (a wheel model lying on its side) is kept under ours.
            visual_base_[i] = glm::inverse(car) * visual.rotation();
            visual_for_[i] = visual;
        }
        w.spin_deg = std::fmod(w.spin_deg + glm::degrees(forward_speed_ / radius * dt), 360.0f);
        const float drop = std::clamp(rest - w.compression, 0.0f, rest);
        const Vec3 centre = self.transform_point(wheel_positions[i]) + down * drop;
        Quat turn = quat_identity();
        if (i < 2) turn = glm::angleAxis(glm::radians(steer_angle_), kVec3Up);
        const Quat spin = glm::angleAxis(glm::radians(w.spin_deg), kVec3Right);
        visual.set_position_and_rotation(centre, car * turn * spin * visual_base_[i]);
    }
}

MS_REGISTER_TYPE(VehicleDrive);

}  // namespace platform

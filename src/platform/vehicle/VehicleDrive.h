#pragma once
// The ground car: a Rigidbody with a collider for its body, held up by four raycast wheels.
// Every physics step each wheel casts down from its mount; a wheel that finds ground pushes the
// body up with a spring and damper, grips the ground sideways, and drives or brakes along its
// own heading. Input comes from the virtual axes, a brake key and the on-screen pedals, or from
// code (use_input off). docs/vehicle.md has the model, the units and the scene-file fields.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

namespace platform {

class Rigidbody;
template <typename T>
class Type;

/// One wheel as the last physics step saw it.
struct WheelState {
    bool grounded = false;
    float compression = 0.0f;       // units the spring is pushed in from its rest length
    float suspension_force = 0.0f;  // newtons along the car's up, after the anti-roll share
    Vec3 contact_point{0.0f};       // world point under the wheel (when grounded)
    Vec3 contact_normal{0.0f, 1.0f, 0.0f};
    SceneObject ground;     // what the wheel stands on
    float spin_deg = 0.0f;  // rolling angle of the wheel visual, degrees
};

class VehicleDrive : public Behaviour {
public:
    static constexpr int kWheelCount = 4;
    static constexpr float kKmhPerUnit = 3.6f;  // units are metres
    static constexpr float kMphPerUnit = 2.236936f;

    // Scene-set fields. Forces are newtons and assume the body's mass in kilograms (the defaults
    // suit a car of about 1000 kg). Mounts are local points (they scale with the car); lengths
    // and speeds are world units (metres).
    /// Suspension mounts in the car's local space, in the order front left, front right, rear
    /// left, rear right (the front pair steers; pairs share the anti-roll bar).
    std::array<Vec3, kWheelCount> wheel_positions{Vec3(-0.8f, -0.2f, 1.3f), Vec3(0.8f, -0.2f, 1.3f),
                                                  Vec3(-0.8f, -0.2f, -1.3f),
                                                  Vec3(0.8f, -0.2f, -1.3f)};
    /// Optional wheel visuals, same order; each is placed at its wheel, steered and rolled.
    std::vector<SceneObject> wheel_objects;
    float suspension_length = 0.5f;     // spring travel at rest (uncompressed), units
    float wheel_radius = 0.35f;         // units
    float spring_stiffness = 30000.0f;  // newtons per unit of compression, per wheel
    float damping = 3000.0f;            // newtons per unit/s of compression speed, per wheel
    float anti_roll = 8000.0f;          // newtons per unit of left/right compression difference
    float grip = 1.2f;                  // tyre force limit as a multiple of the wheel's load
    float max_motor_force = 8000.0f;    // newtons, shared by the driven wheels
    float max_brake_force = 12000.0f;   // newtons, shared by all wheels
    float max_steer_angle = 30.0f;      // degrees, at a standstill
    float high_speed_steer = 0.5f;      // share of max_steer_angle left at top speed
    float steer_speed = 150.0f;         // degrees per second the front wheels turn
    float top_speed = 30.0f;            // units per second forward
    float reverse_speed = 8.0f;         // units per second backward
    float coast_deceleration = 1.0f;    // units/s² lost while rolling without gas or brake
    float downforce = 2.0f;             // newtons per (unit/s)², while on the ground
    bool front_wheel_drive = true;
    bool rear_wheel_drive = true;
    /// Layers the wheels stand on; the car's own colliders are always skipped.
    LayerMask ground_layers{Physics::kDefaultRaycastLayers};
    /// Read the axes, brake key and pedals; off: set_throttle / set_steer / set_brake drive.
    bool use_input = true;
    std::string throttle_axis = "Vertical";  // "" reads none
    std::string steer_axis = "Horizontal";   // "" reads none
    std::string brake_key = "Space";         // held: brake without reversing; "" reads none

    // Driving from code (use_input off); values are clamped and held until changed.
    /// -1 (reverse / brake) .. 1 (full gas).
    void set_throttle(float throttle);
    /// -1 (full left) .. 1 (full right).
    void set_steer(float steer);
    /// 0 .. 1 of max_brake_force.
    void set_brake(float brake);

    // Readouts of the last physics step (a telemetry panel, sounds, the camera).
    /// Units per second over the ground, any direction.
    float speed() const { return speed_; }
    /// The same in km/h and mph (one unit is one metre).
    float speed_kmh() const { return speed_ * kKmhPerUnit; }
    float speed_mph() const { return speed_ * kMphPerUnit; }
    /// Units per second along the car's facing; negative while reversing.
    float forward_speed() const { return forward_speed_; }
    /// Engine turns per minute of a five-speed box, for sounds and dials (about 900..6500).
    float rpm() const { return rpm_; }
    /// 1..5 forward, -1 reversing, 0 standing.
    int gear() const { return gear_; }
    /// Wheels touching the ground, 0..4.
    int grounded_wheels() const { return grounded_; }
    /// The combined inputs: throttle -1..1, brake 0..1 (brake key, pedal or reverse against
    /// motion), steer -1..1.
    float throttle() const { return throttle_; }
    float brake() const { return brake_; }
    float steer() const { return steer_; }
    /// Degrees the front wheels are turned now (positive: to the right).
    float steer_angle() const { return steer_angle_; }
    /// The state of wheel 0..3 at the last step (asserted; release builds clamp the index).
    const WheelState& wheel(int index) const;

    void on_start() override;
    void on_fixed_update() override;
    void on_update() override;
    void on_disable() override;

    static void describe(Type<VehicleDrive>& t);

private:
    struct Tuning;  // the fields made safe for this step
    /// The car's body, looked up again while it has none (reported once).
    Rigidbody* find_body();
    void read_input();
    bool cast_wheel(const Vec3& mount, const Vec3& down, float length, RaycastHit& hit) const;
    Tuning tuning(float mass, float dt_s);
    void warn_once(int bit, const std::string& text);
    void update_readouts(const Vec3& velocity, const Vec3& forward);
    void place_wheel_visuals();

    Handle<Rigidbody> body_;
    std::array<WheelState, kWheelCount> wheels_{};
    std::array<Quat, kWheelCount> visual_base_{};  // wheel visual rotation relative to the car
    std::array<SceneObject, kWheelCount> visual_for_{};  // the visual each base belongs to
    float code_throttle_ = 0.0f;
    float code_steer_ = 0.0f;
    float code_brake_ = 0.0f;
    float throttle_ = 0.0f;
    float brake_input_ = 0.0f;
    float brake_ = 0.0f;
    float steer_ = 0.0f;
    float steer_angle_ = 0.0f;
    float speed_ = 0.0f;
    float forward_speed_ = 0.0f;
    float rpm_ = 0.0f;
    int gear_ = 0;
    int grounded_ = 0;
    uint32_t warned_ = 0;  // one bit per field (and the missing body) already reported
};

}  // namespace platform

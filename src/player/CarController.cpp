/*
 * Flies a car across two ticks: the frame update reads the input, turns the object and takes the
 * throttle from the slider, and the fixed update pushes the body along its nose with that
 * throttle. Enabling begins a take-off phase, which a delayed ChangeBool ends. Rigbdy makes the
 * body kinematic and starts Dragmin to release it, with frozen_ marking that the release is still
 * owed.
 */
#include "player/CarController.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/QuatBlend.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/RotationTween.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Slider.h"
#include "player/ParticilController.h"

using namespace platform;

namespace {
constexpr float kHitFreeze_s = 0.5f;
constexpr float kTakeOff_s = 2.0f;
constexpr float kWingsOff_s = 2.0f;
constexpr float kWingFlamesOff_s = 0.1f;
constexpr float kStartThrottle = 0.2f;
constexpr float kBrakeDrag = 3.0f;
constexpr float kCruiseDrag = 0.5f;
constexpr float kBank_deg = 25.0f;
constexpr float kBankDeadZone = 0.1f;  // the bank is all or nothing beyond this much stick
constexpr float kLevelOffRate = 0.5f;  // blend factor per second towards the goal attitude
constexpr float kLandedHeight = 10.0f;
}  // namespace

void CarController::describe(Type<CarController>& t) {
    t.static_field("Instance", &CarController::Instance)
        .field("power", &CarController::power)
        .field("xRotSpeed", &CarController::xRotSpeed)
        .field("yRotSpeed", &CarController::yRotSpeed)
        .field("hAxis", &CarController::hAxis)
        .field("vAxis", &CarController::vAxis)
        .field("gasThrottle", &CarController::gasThrottle)
        .field("slider", &CarController::slider)
        .field("isEndFly", &CarController::isEndFly)
        .field("flyWings", &CarController::flyWings)
        .field("StartForce", &CarController::StartForce)
        .field("layer", &CarController::layer)
        .op("Rigbdy", &CarController::Rigbdy)
        .op("ChangeBool", &CarController::ChangeBool)
        .op("EndFly", &CarController::EndFly)
        .op("OffWings", &CarController::OffWings)
        .op("GasPedal", &CarController::GasPedal);
}

// Runs on each enabling, so a car that is hidden and shown again repeats its take-off.
void CarController::on_enable() {
    StartForce = true;
    invoke("ChangeBool", kTakeOff_s);
    set_wing_tweens(true);
}

void CarController::on_start() {
    Instance = this;
    rig = get_component<Rigidbody>();
    // The frame update copies this value into gasThrottle, so the car sets off at a fifth of full
    // throttle.
    if (slider) slider->set_value(kStartThrottle);
}

void CarController::on_disable() {
    // Hiding the car stops Dragmin; without this the car would come back frozen in the air.
    if (frozen_ && rig) rig->is_kinematic = false;
    frozen_ = false;
}

void CarController::ChangeBool() {
    StartForce = false;
}

void CarController::on_update() {
    const Input& in = world().service<Input>();
    const float dt = world().clock().delta_time();
    hAxis = in.get_axis("Horizontal");
    // Take-off overrides the vertical stick with full nose-up; yaw still answers to the player.
    vAxis = StartForce ? -1.0f : in.get_axis("Vertical");
    if (slider) gasThrottle = slider->value();

    if (rig) {
        if (in.get_key_down("LeftShift"))
            rig->drag = kBrakeDrag;
        else if (in.get_key_up("LeftShift"))
            rig->drag = kCruiseDrag;
    }

    SceneObject me = object();
    // At the default 50 degrees per second, full stick turns the car 1 degree in a 0.02 s frame.
    me.rotate({0.0f, xRotSpeed * hAxis * dt, 0.0f});
    me.rotate({yRotSpeed * vAxis * dt, 0.0f, 0.0f});  // negative: nose up
    const float bank = hAxis > kBankDeadZone ? -kBank_deg : hAxis < -kBankDeadZone ? kBank_deg : 0.0f;
    // The goal starts from the attitude after this frame's turn, so the blend leaves yaw alone.
    // Pitch is levelled only with the vertical stick at exactly zero; roll is always drawn towards
    // the bank.
    Vec3 goal = euler_deg_from_quat(me.local_rotation());
    if (vAxis == 0.0f) goal.x = 0.0f;
    goal.z = bank;
    // A 0.02 s frame covers a hundredth of the remaining way; the clamp keeps a frame longer than
    // 2 s from overshooting.
    me.set_local_rotation(quat_nlerp(me.local_rotation(), quat_from_euler_deg(goal),
                                     std::clamp(dt * kLevelOffRate, 0.0f, 1.0f)));

    if (isEndFly) {
        RaycastHit probe;
        // The probe follows the car's own down, so it tilts with the bank and pitch.
        if (world().service<Physics>().raycast(me.position(), -me.up(), Physics::kInfinity,
                                               layer, probe)) {
            hit = probe;
            if (slider) slider->set_value(0.0f);
            // Ground at 12 units cuts the throttle but keeps the search going; ground at 9 ends
            // it. The slider was read earlier in this update, so gasThrottle follows on the next
            // frame.
            if (probe.distance < kLandedHeight) isEndFly = false;
        }
    }
}

void CarController::on_fixed_update() {
    if (!rig) return;
    const float step = world().clock().fixed_delta_time();
    // With power 500, throttle 0.2 and a step of 0.02 s, the force is 2.
    rig->add_force(object().forward() * step * power * gasThrottle, ForceMode::Force);
}

void CarController::Rigbdy() {
    // A hit may arrive before on_start has fetched the body.
    if (!rig) rig = get_component<Rigidbody>();
    if (!rig) {
        log_warning("CarController on '", object().path(),
                    "': no Rigidbody on the car, so a hit cannot freeze it; add one");
        return;
    }
    rig->is_kinematic = true;
    frozen_ = true;
    // Each hit holds the car for the full time, rather than ending with an earlier hit's timer.
    stop_sequences("Dragmin");
    start_sequence("Dragmin", Dragmin());
}

Sequence CarController::Dragmin() {
    co_await wait(kHitFreeze_s);
    if (rig) rig->is_kinematic = false;
    frozen_ = false;
}

void CarController::set_wing_tweens(bool on) {
    if (!flyWings) return;
    for (RotationTween* tween : flyWings.get_components_in_children<RotationTween>(true)) {
        if (tween->object() == flyWings) continue;  // the children's tweens, not the assembly's
        tween->set_enabled(on);
        if (on) tween->play();
    }
}

// Deals with the wings only; the search for the ground depends on isEndFly, which is not touched
// here.
void CarController::EndFly() {
    set_wing_tweens(false);
    if (flyWings) {
        if (auto* anim = flyWings.get_component<Animator>()) anim->set_bool("wingsOpen", false);
        if (auto* flames = flyWings.get_component<ParticilController>())
            flames->UnActiveAfter(kWingFlamesOff_s);
    }
    invoke("OffWings", kWingsOff_s);
}

void CarController::OffWings() {
    if (flyWings) flyWings.set_active(false);
}

// When `slider` is set, the next frame update overwrites this value with that slider's.
void CarController::GasPedal(Handle<Slider> from) {
    if (from) gasThrottle = from->value();
}

MS_REGISTER_TYPE(CarController);

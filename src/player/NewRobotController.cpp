/*
 * Runs the robot's attacks as Play and Stop pairs that share the joystick and the animator. Play
 * detaches the joystick and raises a bool; the matching Stop lowers it and attaches the joystick
 * again. Punch and kick schedule their own Stop, while the other attacks wait for a call from
 * outside. Effects go through spawn_at, which places copies at marker objects, and GetBodyPEffect
 * also starts a timed pair of pushed balls.
 */
#include "player/NewRobotController.h"

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "player/JoystickBinding.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"

using namespace platform;

namespace {
constexpr float kPunchKick_s = 1.0f;
constexpr float kBallForce = 1500.0f;
constexpr float kKinematicPause_s = 0.2f;
}  // namespace

void NewRobotController::describe(Type<NewRobotController>& t) {
    t.static_field("Instance", &NewRobotController::Instance)
        .field("JumpEffectPosition", &NewRobotController::JumpEffectPosition)
        .field("BodyPEffectPosition", &NewRobotController::BodyPEffectPosition)
        .field("BodyEffectPosition", &NewRobotController::BodyEffectPosition)
        .field("HandEffectPosition", &NewRobotController::HandEffectPosition)
        .field("JumpEffect", &NewRobotController::JumpEffect)
        .field("BodyPAttack", &NewRobotController::BodyPAttack)
        .field("BodyP2Attack", &NewRobotController::BodyP2Attack)
        .field("BodyP3Attack", &NewRobotController::BodyP3Attack)
        .field("BodyAttack", &NewRobotController::BodyAttack)
        .field("HandAttack", &NewRobotController::HandAttack)
        .field("joystick", &NewRobotController::joystick)
        .field("Uselefthand", &NewRobotController::Uselefthand)
        .field("UseleftLeg", &NewRobotController::UseleftLeg)
        .op("PlayRightHandAttackAnim", &NewRobotController::PlayRightHandAttackAnim)
        .op("StopRightHandAttackAnim", &NewRobotController::StopRightHandAttackAnim)
        .op("PlayBodyPowerAttack", &NewRobotController::PlayBodyPowerAttack)
        .op("StopBodyPowerAttack", &NewRobotController::StopBodyPowerAttack)
        .op("PlayBodyAttack", &NewRobotController::PlayBodyAttack)
        .op("StopBodyAttack", &NewRobotController::StopBodyAttack)
        .op("PlayJumpAttack", &NewRobotController::PlayJumpAttack)
        .op("StopJumpAttack", &NewRobotController::StopJumpAttack)
        .op("PlayPunchAttack", &NewRobotController::PlayPunchAttack)
        .op("StopPunchAttack", &NewRobotController::StopPunchAttack)
        .op("PlayKickAttack", &NewRobotController::PlayKickAttack)
        .op("StopKickAttack", &NewRobotController::StopKickAttack)
        .op("GetHandEffect", &NewRobotController::GetHandEffect)
        .op("GetBodyEffect", &NewRobotController::GetBodyEffect)
        .op("GetJumpEffect", &NewRobotController::GetJumpEffect)
        .op("GetBodyPEffect", &NewRobotController::GetBodyPEffect)
        .op("Ball2", &NewRobotController::Ball2)
        .op("Ball3", &NewRobotController::Ball3)
        .op("RigidBodyStop", &NewRobotController::RigidBodyStop)
        .op("RigidBodyStart", &NewRobotController::RigidBodyStart);
}

// The robot created last takes over Instance.
void NewRobotController::on_create() { Instance = this; }

// Being disabled in mid-attack can leave the joystick detached, so each enable attaches it again.
void NewRobotController::on_enable() { set_joystick_attached(joystick, true); }

void NewRobotController::on_start() {
    anim = object().get_component<Animator>();
    rb = object().get_component<Rigidbody>();
}

// Without an animator the bool is skipped, but the callers' joystick changes still happen.
void NewRobotController::set_anim(const char* parameter, bool value) {
    if (anim) anim->set_bool(parameter, value);
}

// No timer is set here: the joystick stays detached until StopRightHandAttackAnim is called. The
// body, body power and jump attacks work the same way.
void NewRobotController::PlayRightHandAttackAnim() {
    set_joystick_attached(joystick, false);
    set_anim("RightHandAttack", true);
}
void NewRobotController::StopRightHandAttackAnim() {
    set_anim("RightHandAttack", false);
    set_joystick_attached(joystick, true);
}
void NewRobotController::PlayBodyPowerAttack() {
    set_joystick_attached(joystick, false);
    set_anim("BodyPowerAttack", true);
}
void NewRobotController::StopBodyPowerAttack() {
    set_anim("BodyPowerAttack", false);
    set_joystick_attached(joystick, true);
}
void NewRobotController::PlayBodyAttack() {
    set_joystick_attached(joystick, false);
    set_anim("BodyAttack", true);
}
void NewRobotController::StopBodyAttack() {
    set_anim("BodyAttack", false);
    set_joystick_attached(joystick, true);
}
void NewRobotController::PlayJumpAttack() {
    set_joystick_attached(joystick, false);
    set_anim("JumpAttack", true);
}
void NewRobotController::StopJumpAttack() {
    set_anim("JumpAttack", false);
    set_joystick_attached(joystick, true);
}

void NewRobotController::PlayPunchAttack() {
    set_joystick_attached(joystick, false);
    // Punches and kicks also hide the joystick, which the other attacks leave visible.
    if (joystick) joystick.set_active(false);
    set_anim("PunchAttack", true);
    // Flipped before it is sent, so from the default false the first punch sends true and the
    // second false.
    Uselefthand = !Uselefthand;
    set_anim("leftpunch", Uselefthand);
    // The punch ends 1 s after this call even if nothing else stops it.
    invoke("StopPunchAttack", kPunchKick_s);
}
void NewRobotController::StopPunchAttack() {
    set_anim("PunchAttack", false);
    // Undoes PlayPunchAttack in reverse order: the joystick is shown first, then attached.
    if (joystick) joystick.set_active(true);
    set_joystick_attached(joystick, true);
}
void NewRobotController::PlayKickAttack() {
    set_joystick_attached(joystick, false);
    if (joystick) joystick.set_active(false);
    set_anim("KickAttack", true);
    // Legs alternate on their own flag, so punches in between do not disturb the order.
    UseleftLeg = !UseleftLeg;
    set_anim("leftleg", UseleftLeg);
    invoke("StopKickAttack", kPunchKick_s);
}
void NewRobotController::StopKickAttack() {
    set_anim("KickAttack", false);
    if (joystick) joystick.set_active(true);
    set_joystick_attached(joystick, true);
}

// Gives an empty object when the template has no name or the marker is unset. Otherwise the copy's
// removal is timed from this call.
SceneObject NewRobotController::spawn_at(const TemplateName& effect, SceneObject at,
                                         float remove_after_s, bool identity_rotation) {
    if (effect.empty() || !at) return {};
    // Identity rotation ignores how the marker is turned; of the callers, only GetJumpEffect asks
    // for it.
    SceneObject copy = platform::spawn(effect.name, at.position(),
                                       identity_rotation ? quat_identity() : at.rotation());
    if (copy) world().destroy(copy, remove_after_s);
    return copy;
}

void NewRobotController::GetHandEffect() { spawn_at(HandAttack, HandEffectPosition, 5.0f); }
void NewRobotController::GetBodyEffect() { spawn_at(BodyAttack, BodyEffectPosition, 5.0f); }
void NewRobotController::GetJumpEffect() { spawn_at(JumpEffect, JumpEffectPosition, 3.0f, true); }

void NewRobotController::GetBodyPEffect() {
    spawn_at(BodyPAttack, BodyPEffectPosition, 5.0f);
    // Both delays count from this call, so the balls come 0.3 s apart. They are scheduled even if
    // the first effect spawned nothing.
    invoke("Ball2", 0.4f);
    invoke("Ball3", 0.7f);
}

// Adds a push along the marker's forward direction as it points at that moment, so a robot that
// turns between the balls sends them different ways. A copy without a Rigidbody gets no push but
// is still removed.
void NewRobotController::push_ball(const TemplateName& effect, float remove_after_s) {
    SceneObject copy = spawn_at(effect, BodyPEffectPosition, remove_after_s);
    if (auto* body = copy.get_component<Rigidbody>())
        body->add_force(BodyPEffectPosition.forward() * kBallForce);
}

// Counted from GetBodyPEffect, this ball is gone at about 4.4 s and the next at about 5.7 s.
void NewRobotController::Ball2() { push_ball(BodyP2Attack, 4.0f); }
void NewRobotController::Ball3() { push_ball(BodyP3Attack, 5.0f); }

void NewRobotController::RigidBodyStop() {
    // A kinematic body does not respond to forces, so physics cannot push the robot until
    // RigidBodyStart runs 0.2 s later.
    if (rb) rb->is_kinematic = true;
    invoke("RigidBodyStart", kKinematicPause_s);
}

void NewRobotController::RigidBodyStart() {
    if (rb) rb->is_kinematic = false;
    // Drops a timer still pending after a direct call, which could otherwise end a later pause too
    // soon.
    cancel_invoke("RigidBodyStart");
}

MS_REGISTER_TYPE(NewRobotController);

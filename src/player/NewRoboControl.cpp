/*
 * Moves a creature form from the input axes each frame and carries out its attack and effect
 * calls. on_start caches the components used later, and a missing one drops only its own part of
 * the work. PlayLizardAttack detaches the joystick, so StopLizardAttack has to follow to give
 * control back.
 */
#include "player/NewRoboControl.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "player/JoystickBinding.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"

using namespace platform;

namespace {
constexpr float kRiseSpeed = 15.0f;  // units per second on keys I and M
constexpr float kFaceFireForce = 3000.0f;
}  // namespace

void NewRoboControl::describe(Type<NewRoboControl>& t) {
    t.field("runSpeed", &NewRoboControl::runSpeed)
        .field("rotateSpeed", &NewRoboControl::rotateSpeed)
        .field("JumpEffectPosition", &NewRoboControl::JumpEffectPosition)
        .field("JumpEffect", &NewRoboControl::JumpEffect)
        .field("LizardEffect", &NewRoboControl::LizardEffect)
        .field("projectile", &NewRoboControl::projectile)
        .field("facepoint", &NewRoboControl::facepoint)
        .field("joystick", &NewRoboControl::joystick)
        .field("clip", &NewRoboControl::clip)
        .field("hori", &NewRoboControl::hori)
        .field("vert", &NewRoboControl::vert)
        .field("canRotate", &NewRoboControl::canRotate)
        .op("PlayLizardAttack", &NewRoboControl::PlayLizardAttack)
        .op("StopLizardAttack", &NewRoboControl::StopLizardAttack)
        .op("Facefire", &NewRoboControl::Facefire)
        .op("GetJumpEffect", &NewRoboControl::GetJumpEffect)
        .op("DeactiveLizard", &NewRoboControl::DeactiveLizard);
}

void NewRoboControl::on_start() {
    controller = object().get_component<CharacterController>();
    anim = object().get_component<Animator>();
    ri = object().get_component<Rigidbody>();
    src = object().get_component<AudioSource>();
}

void NewRoboControl::on_update() {
    Input& input = world().service<Input>();
    const float dt = world().clock().delta_time();
    hori = input.get_axis("Horizontal");
    // At the default 120 degrees per second, half stick over a 0.02 s frame turns 1.2 degrees.
    // Clearing canRotate holds only the turn: hori still feeds the run animation below.
    if (canRotate) object().rotate({0.0f, hori * dt * rotateSpeed, 0.0f});
    const float v = input.get_axis("Vertical");
    vert = runSpeed * v;
    // The vector is a speed in units per second, so dt is not applied here as it is to the turn.
    if (controller) controller->simple_move(object().forward() * runSpeed * v);
    // Turning on the spot counts as running too.
    if (anim) anim->set_bool("isrun", vert != 0.0f || hori != 0.0f);
    if (input.get_key("I"))
        object().translate({0.0f, kRiseSpeed * dt, 0.0f});
    else if (input.get_key("M"))
        object().translate({0.0f, -kRiseSpeed * dt, 0.0f});
}

void NewRoboControl::PlayLizardAttack() {
    if (anim) anim->set_bool("isattack", true);
    // on_update keeps reading the axes during the attack; standing still depends on the detached
    // stick no longer feeding them.
    set_joystick_attached(joystick, false);
}

void NewRoboControl::StopLizardAttack() {
    if (anim) anim->set_bool("isattack", false);
    set_joystick_attached(joystick, true);
}

void NewRoboControl::Facefire() {
    if (projectile.empty() || !facepoint) return;
    // The copy spawns unrotated; facepoint's forward direction sets only the push below.
    SceneObject copy = platform::spawn(projectile.name, facepoint.position(), quat_identity());
    if (src) src->play_one_shot(clip);
    if (auto* body = copy.get_component<Rigidbody>())
        body->add_force(facepoint.forward() * kFaceFireForce);
}

void NewRoboControl::GetJumpEffect() {
    if (JumpEffect.empty() || !JumpEffectPosition) return;
    // Unlike the projectile, this copy takes its marker's rotation.
    SceneObject copy = platform::spawn(JumpEffect.name, JumpEffectPosition.position(),
                                       JumpEffectPosition.rotation());
    if (copy) world().destroy(copy, 3.0f);
}

void NewRoboControl::DeactiveLizard() {
    if (LizardEffect) LizardEffect.set_active(false);
}

MS_REGISTER_TYPE(NewRoboControl);

#pragma once
// The playable robot's melee attacks and their effects. Attacks detach the movement joystick so
// the robot stands still while the attack animation plays; the animation's events spawn the
// effect copies and end the attack.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TemplateName.h"
#include "platform/core/TypeRegistry.h"

namespace platform {
class Animator;
class Rigidbody;
}  // namespace platform

class NewRobotController : public platform::Behaviour {
public:
    using SceneObject = platform::SceneObject;

    static inline platform::Handle<NewRobotController> Instance;

    SceneObject JumpEffectPosition, BodyPEffectPosition, BodyEffectPosition, HandEffectPosition;
    // Effect templates, copied into the scene.
    platform::TemplateName JumpEffect, BodyPAttack, BodyP2Attack, BodyP3Attack, BodyAttack,
        HandAttack;
    SceneObject joystick;
    platform::Handle<platform::Animator> anim;
    platform::Handle<platform::Rigidbody> rb;
    bool Uselefthand = false;
    bool UseleftLeg = false;

    void on_create() override;
    void on_enable() override;
    void on_start() override;

    void PlayRightHandAttackAnim();
    void StopRightHandAttackAnim();
    void PlayBodyPowerAttack();
    void StopBodyPowerAttack();
    void PlayBodyAttack();
    void StopBodyAttack();
    void PlayJumpAttack();
    void StopJumpAttack();
    void PlayPunchAttack();
    void StopPunchAttack();
    void PlayKickAttack();
    void StopKickAttack();
    void GetHandEffect();
    void GetBodyEffect();
    void GetJumpEffect();
    void GetBodyPEffect();
    void Ball2();
    void Ball3();
    void RigidBodyStop();
    void RigidBodyStart();

    static void describe(platform::Type<NewRobotController>& t);

private:
    void set_anim(const char* parameter, bool value);
    SceneObject spawn_at(const platform::TemplateName& effect, SceneObject at, float remove_after_s,
                         bool identity_rotation = false);
    void push_ball(const platform::TemplateName& effect, float remove_after_s);
};

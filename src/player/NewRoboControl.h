#pragma once
// The creature ground forms: simple movement from the virtual axes, rising and sinking on keys
// I and M, and the creature's attack with its face-fire projectile.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/TemplateName.h"
#include "platform/core/TypeRegistry.h"

namespace platform {
class Animator;
class AudioSource;
class CharacterController;
class Rigidbody;
}  // namespace platform

class NewRoboControl : public platform::Behaviour {
public:
    using SceneObject = platform::SceneObject;

    float runSpeed = 10.0f;      // units per second at full stick
    float rotateSpeed = 120.0f;  // degrees per second at full stick
    platform::Handle<platform::CharacterController> controller;
    platform::Handle<platform::Animator> anim;
    platform::Handle<platform::Rigidbody> ri;
    platform::Handle<platform::AudioSource> src;
    SceneObject JumpEffectPosition;
    platform::TemplateName JumpEffect;
    SceneObject LizardEffect;
    platform::TemplateName projectile;
    SceneObject facepoint;
    SceneObject joystick;
    platform::AudioClip clip;
    float hori = 0.0f;
    float vert = 0.0f;
    bool canRotate = true;  // the creature camera's orbit view holds the turn

    void on_start() override;
    void on_update() override;

    void PlayLizardAttack();
    void StopLizardAttack();
    void Facefire();
    void GetJumpEffect();
    void DeactiveLizard();

    static void describe(platform::Type<NewRoboControl>& t);
};

#pragma once
// Short-lived blasts: DestroyDelay seconds after a blast object appears it pushes every body in
// `radius` away and swaps hit traffic cars (and, for RagdollsCreater, enemy robots) for ragdoll
// copies, at most one of each per blast. RagdollBlast holds what the two variants share.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/TemplateName.h"
#include "platform/core/TypeRegistry.h"

class RagdollBlast : public platform::Behaviour {
public:
    float power = 10.0f;  // explosion impulse at the centre
    float radius = 5.0f;
    float upforce = 10.0f;  // upward modifier of the impulse
    platform::TemplateName TrafficCarRagdoll;
    platform::TemplateName RoboEnemyRagdoll;
    float DestroyDelay = 0.0f;  // seconds from start to the blast
    std::vector<platform::AudioClip> ActionAudio;
    int rand = 0;
    bool oncemore = false;

    void on_start() override;
    /// The blast: swaps and pushes what is in range.
    void JumpForce();
    /// Plays one of ActionAudio at random.
    void PlaySound();
    void BollTrue();

    static void describe(platform::Type<RagdollBlast>& t);

protected:
    static constexpr float kFlagDelay_s = 2.0f;  // a swapped kind's flag is reset after this

    RagdollBlast() = default;  // only its variants are placed on objects
    /// Swaps one object in range that is not the player's, when it is of a kind this blast swaps.
    virtual void swap(platform::SceneObject hit) = 0;
    /// Spawns a ragdoll copy at the object's pose and removes it after life_s.
    void spawn_ragdoll(const platform::TemplateName& ragdoll, platform::SceneObject at,
                       float life_s);
    /// A hit car's ragdoll: TrafficCarRagdoll for 5 s at the car, the crash sound 1 s later.
    void ragdoll_car(platform::SceneObject car);
    /// 155 damage through ApplyDamage3 when the object has a DamageManager.
    static void blast_damage(platform::SceneObject hit);
};

class RagdollsCreater : public RagdollBlast {
public:
    bool oncetwo = false;

    void BollTwoTrue();

    static void describe(platform::Type<RagdollsCreater>& t);

protected:
    void swap(platform::SceneObject hit) override;
};

#pragma once
// The lizard's face-fire projectile: it knocks over the first traffic car or enemy robot it
// meets (swapping it for a ragdoll copy; a robot also counts as a kill of the level's target),
// stops at untagged scenery, and clears itself away after 8 s.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/TemplateName.h"
#include "platform/core/TypeRegistry.h"

class LizardFaceEffect : public platform::Behaviour {
public:
    platform::TemplateName TrafficCarRagdoll;
    platform::TemplateName RoboEnemyRagdoll;
    std::vector<platform::AudioClip> ActionAudio;
    int rand_ = 0;  // the clip picked last

    void on_enable() override;
    void on_collision_enter(const platform::Contact& contact) override;
    void on_trigger_enter(const platform::Contact& contact) override;

    /// Plays one of ActionAudio at random as a UI sound.
    void PlaySound();

    static void describe(platform::Type<LizardFaceEffect>& t);

private:
    void hit(platform::SceneObject other);
    void knock_over(platform::SceneObject victim, const platform::TemplateName& ragdoll);
};

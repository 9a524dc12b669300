#include "creatures/LizardFaceEffect.h"

#include "platform/audio/Sound.h"
#include "platform/core/World.h"
#include "platform/kits/MapMarker.h"
#include "platform/scene/SceneManager.h"
#include "progress/MyGameManager.h"

using namespace platform;

namespace {
constexpr float kLife_s = 8.0f;
constexpr float kRagdollLife_s = 5.0f;
constexpr float kSoundDelay_s = 1.0f;
}  // namespace

void LizardFaceEffect::describe(Type<LizardFaceEffect>& t) {
    t.field("TrafficCarRagdoll", &LizardFaceEffect::TrafficCarRagdoll)
        .field("RoboEnemyRagdoll", &LizardFaceEffect::RoboEnemyRagdoll)
        .field("ActionAudio", &LizardFaceEffect::ActionAudio)
        .field("rand_", &LizardFaceEffect::rand_)
        .op("PlaySound", &LizardFaceEffect::PlaySound);
}

void LizardFaceEffect::on_enable() {
    world().destroy(object(), kLife_s);
}

void LizardFaceEffect::on_collision_enter(const Contact& contact) {
    hit(contact.other);
}

void LizardFaceEffect::on_trigger_enter(const Contact& contact) {
    hit(contact.other);
}

void LizardFaceEffect::knock_over(SceneObject victim, const TemplateName& ragdoll) {
    victim.set_active(false);
    if (ragdoll.empty()) return;
    SceneObject copy = platform::spawn(ragdoll.name, victim.position(), victim.rotation());
    if (copy) world().destroy(copy, kRagdollLife_s);
}

void LizardFaceEffect::hit(SceneObject other) {
    if (!other || !object().active_self()) return;  // one hit per shot
    if (other.compare_tag("TrafficCar")) {
        knock_over(other, TrafficCarRagdoll);
    } else if (other.compare_tag("RoboEnemy")) {
        // Hidden robots keep their components; the marker is switched off for good, since a
        // component cannot be taken off an object here.
        if (auto* marker = other.get_component<MapMarker>()) marker->set_enabled(false);
        knock_over(other, RoboEnemyRagdoll);
        if (MyGameManager* gm = MyGameManager::Instance.get()) gm->TargetMinus();
    } else if (other.compare_tag("Untagged")) {
        object().set_active(false);
        return;
    } else {
        return;
    }
    // The crash sound comes a second later, but a hidden shot runs no delayed calls: a bare
    // object with the same clips plays it (and clears itself away with the shot's 8 s).
    SceneObject voice = world().create_object("LizardFaceSound");
    auto* later = voice.add_component<LizardFaceEffect>();
    later->ActionAudio = ActionAudio;
    later->invoke("PlaySound", kSoundDelay_s);
    object().set_active(false);
}

void LizardFaceEffect::PlaySound() {
    cancel_invoke("PlaySound");
    if (ActionAudio.empty()) return;
    rand_ = world().random().range(0, static_cast<int>(ActionAudio.size()));
    world().service<Sound>().play_ui(ActionAudio[static_cast<size_t>(rand_)]);
}

MS_REGISTER_TYPE(LizardFaceEffect);

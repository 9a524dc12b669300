/*
 * Drops a bike's rider as a ragdoll, either from the frame update once `driving` is cleared or
 * directly through deadRider. Both paths free the body parts and end in drop_rider, which empties
 * `driver`; that empty handle is what stops the fall from running again on the next frame.
 */
#include "player/BikeComponents.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

using namespace platform;

namespace {
constexpr float kThrow = 40.0f;  // units per second, backwards off the bike
constexpr float kRiderLife_s = 10.0f;

void make_ragdoll(SceneObject root) {
    for (Rigidbody* body : root.get_components_in_children<Rigidbody>(true))
        body->is_kinematic = false;
    for (Collider* c : root.get_components_in_children<Collider>(true)) c->set_enabled(true);
}
}  // namespace

void BikeComponents::describe(Type<BikeComponents>& t) {
    t.field("driver", &BikeComponents::driver)
        .field("deathSoundClips", &BikeComponents::deathSoundClips)
        .field("driving", &BikeComponents::driving)
        .field("forcePoint", &BikeComponents::forcePoint)
        .field("player", &BikeComponents::player)
        .op("deadRider", &BikeComponents::deadRider)
        .op("PlayerRagDoll", &BikeComponents::PlayerRagDoll);
}

void BikeComponents::on_start() {
    aiVechicle = get_component<TrafficDriver>();
}

void BikeComponents::on_update() {
    if (!driver || driving) return;
    SceneObject rider = driver;
    // Comes before the push, because a kinematic body does not respond to forces.
    make_ragdoll(rider);
    if (forcePoint) {
        const Vec3 back = -forcePoint.object().forward();
        forcePoint->add_force(back * kThrow, ForceMode::VelocityChange);
    }
    const bool empty = aiVechicle && aiVechicle->status == DriverStatus::EmptyOn;
    if (!empty && !deathSoundClips.empty()) {
        if (auto* voice = rider.get_component<AudioSource>()) {
            const int pick = world().random().range(0, static_cast<int>(deathSoundClips.size()));
            voice->clip = deathSoundClips[static_cast<size_t>(pick)];
            voice->play();
        }
    }
    drop_rider();
}

void BikeComponents::drop_rider() {
    SceneObject rider = driver;
    world().destroy(rider, kRiderLife_s);
    // Detached, the ragdoll no longer follows the bike while it waits to be destroyed.
    rider.set_parent(SceneObject(), true);
    driver = SceneObject();
}

void BikeComponents::deadRider() {
    // Looked up again in case this is called before on_start has run.
    if (!aiVechicle) aiVechicle = get_component<TrafficDriver>();
    // The bike is marked empty even when the rider has already gone.
    if (aiVechicle) aiVechicle->status = DriverStatus::EmptyOn;
    if (!driver) return;
    make_ragdoll(driver);
    drop_rider();
}

void BikeComponents::PlayerRagDoll() {
    if (!player) return;
    // An animator left running would keep posing the bones against the physics.
    if (auto* anim = player.get_component<Animator>()) anim->set_enabled(false);
    make_ragdoll(player);
}

MS_REGISTER_TYPE(BikeComponents);

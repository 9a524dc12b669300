#pragma once
// The rider of a traffic bike. While `driving` is cleared the rider falls off as a ragdoll: its
// bodies go dynamic, its colliders on, it is thrown backwards, cries out (unless the bike was
// already empty) and is cleared away 10 s later.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficDriver.h"

class BikeComponents : public platform::Behaviour {
public:
    platform::SceneObject driver;  // the rider; emptied when it falls
    std::vector<platform::AudioClip> deathSoundClips;
    bool driving = true;
    platform::Handle<platform::Rigidbody> forcePoint;  // a body on the rider
    platform::SceneObject player;
    platform::Handle<platform::TrafficDriver> aiVechicle;  // taken on the first frame

    void on_start() override;
    void on_update() override;

    /// The bike is left empty and its rider drops off without a sound.
    void deadRider();
    /// Turns `player` into a ragdoll: animator off, bodies dynamic, colliders on.
    void PlayerRagDoll();

    static void describe(platform::Type<BikeComponents>& t);

private:
    /// Frees the rider's ragdoll, clears it away in 10 s and lets go of it.
    void drop_rider();
};

#pragma once
// An armed vehicle: patrols until the player enters the box ahead of it (along world +Z, the
// box is never turned with the vehicle), then stops patrolling and shoots at each attack tick
// while the player is within shooting distance.
#include "enemies/VehicleTargeting.h"
#include "enemies/playerCatched.h"

class EnemyAICarPetrolling;

class FindTargetAndAttackCar : public VehicleTargeting {
public:
    /// Raised on every frame in which the detection box holds a collider.
    playerCatched StopPatrollingEvent;

    void on_start() override;
    void on_update() override;

    static void describe(platform::Type<FindTargetAndAttackCar>& t);

private:
    platform::Handle<EnemyAICarPetrolling> patrol_;
};

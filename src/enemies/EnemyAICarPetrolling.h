#pragma once
// The armed vehicle's waypoint patrol: it turns to its point and drives straight at it at a
// fixed 10 units per second. Its targeting behaviour switches it off while the player is held,
// and every frame the player is in sight the current point is dropped, so the patrol picks a
// fresh one when it resumes.
#include "enemies/Patrolling.h"

class FindTargetAndAttackCar;

class EnemyAICarPetrolling : public Patrolling {
public:
    static constexpr float kSpeed = 10.0f;  // units per second, whatever the scene's vehicle

    platform::Handle<FindTargetAndAttackCar> targeting;

    /// Drops the current point. Called by the targeting's StopPatrollingEvent.
    void StopPetrolling();

    void on_start() override;
    void on_destroy() override;

    static void describe(platform::Type<EnemyAICarPetrolling>& t);

protected:
    void move_toward(platform::SceneObject point) override;

private:
    uint64_t subscription_ = 0;
};

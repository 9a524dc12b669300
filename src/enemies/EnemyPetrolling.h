#pragma once
// An enemy on foot walking its patrol points with its navigation agent ("Walk" on) until its
// targeting behaviour holds the player; from then on the targeting alone drives the agent.
#include "enemies/Patrolling.h"
#include "platform/nav/NavMeshAgent.h"

class FindTargetAndAttack;

class EnemyPetrolling : public Patrolling {
public:
    platform::Handle<platform::NavMeshAgent> agent;

    /// Drops the current point and stops the agent where it stands (its path is cleared).
    void StopPetrolling();

    void on_start() override;
    void on_update() override;

    static void describe(platform::Type<EnemyPetrolling>& t);

protected:
    void move_toward(platform::SceneObject point) override;
    void idle() override;

private:
    platform::Handle<FindTargetAndAttack> targeting_;
};

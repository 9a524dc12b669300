#pragma once
// The armed vehicle's waypoint patrol. For now only the switch its targeting behaviour turns on
// and off (enabled while no player is held); the waypoint driving comes with the patrol work.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class EnemyAICarPetrolling : public platform::Behaviour {
public:
    /// The targeting behaviour's StopPatrollingEvent calls this while the player is in sight.
    void StopPetrolling() {}

    static void describe(platform::Type<EnemyAICarPetrolling>& t);
};

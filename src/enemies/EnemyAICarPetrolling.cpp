#include "enemies/EnemyAICarPetrolling.h"

void EnemyAICarPetrolling::describe(platform::Type<EnemyAICarPetrolling>& t) {
    t.op("StopPetrolling", &EnemyAICarPetrolling::StopPetrolling);
}

MS_REGISTER_TYPE(EnemyAICarPetrolling);

#pragma once
// What a hit delivers with the "ApplyDamage" message: the damage and who dealt it.
#include "platform/core/SceneObject.h"

namespace platform {

struct DamageRecord {
    float Damage = 0.0f;
    SceneObject Owner;  // the shooter's object; may be none
};

}  // namespace platform

#pragma once
// The traffic spawner on the player's cameras. This first version is the switch the level
// controller turns off at a win; the pools and spawning come with the enemy waves.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class CreateAI : public platform::Behaviour {
public:
    static void describe(platform::Type<CreateAI>&) {}
};

#pragma once
// The mark of the player's craft in the air-combat levels: a kill by an object carrying it is a
// kill at the player's hand.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class PlayerManager : public platform::Behaviour {
public:
    static void describe(platform::Type<PlayerManager>&) {}
};

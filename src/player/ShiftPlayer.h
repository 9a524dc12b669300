#pragma once
// Showing the next form of a conversion rig, driven by its animation events.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

/// Shows another form on an event.
class ShiftPlayer : public platform::Behaviour {
public:
    platform::SceneObject OtherPlayer;

    void Shift();

    static void describe(platform::Type<ShiftPlayer>& t);
};

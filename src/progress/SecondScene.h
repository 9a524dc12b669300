#pragma once
// Starts the white fade into play one second after it is asked to.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class SecondScene : public platform::Behaviour {
public:
    /// Schedules CallStartGame after 1 s of game time.
    void StartGame();
    /// Starts the fade's second pair: FadeIn2(1).
    void CallStartGame();

    static void describe(platform::Type<SecondScene>& t);
};

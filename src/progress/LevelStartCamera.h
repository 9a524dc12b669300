#pragma once
// The intro camera of a level: the end of its animation starts play.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class LevelStartCamera : public platform::Behaviour {
public:
    /// Raised by the end of the intro camera's animation.
    void StopLevelCamera();

    static void describe(platform::Type<LevelStartCamera>& t);
};

/// The same hand-over for intro rigs that carry this older behaviour.
class StartCamScript : public platform::Behaviour {
public:
    void StartGame();

    static void describe(platform::Type<StartCamScript>& t);
};

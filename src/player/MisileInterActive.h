#pragma once
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

/// A missile button's cool-down: it refuses presses for 1.5 s after a shot.
class MisileInterActive : public platform::Behaviour {
public:
    platform::SceneObject MisileButton;

    void InteractiveFalse();
    void InteractiveTrue();

    static void describe(platform::Type<MisileInterActive>& t);
};

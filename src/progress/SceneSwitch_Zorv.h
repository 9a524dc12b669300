#pragma once
// A timed scene switch: `time` seconds of game time after its first frame it loads the scene
// with build index 1 (the menu).
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class SceneSwitch_Zorv : public platform::Behaviour {
public:
    int time = 3;  // seconds

    void on_start() override;
    void Switch();

    static void describe(platform::Type<SceneSwitch_Zorv>& t);
};

#pragma once
// A cut-scene switch: when a "StopPoint" enters its trigger volume the lizard turns into its
// conversion rig and, 3 s later, the screen fades to white.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class HitEnemyRobot : public platform::Behaviour {
public:
    platform::SceneObject Lizard;
    platform::SceneObject ConversionLizard;

    void on_trigger_enter(const platform::Contact& contact) override;
    /// Fades the screen to white for 1.5 s.
    void CallBalckScreen();

    static void describe(platform::Type<HitEnemyRobot>& t);
};

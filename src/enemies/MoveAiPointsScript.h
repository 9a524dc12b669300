#pragma once
// Walks its object from waypoint to waypoint: it faces `target` and moves towards it at `speed`;
// when a waypoint trigger (tagged "AIPOINT") is entered, that waypoint's next point becomes the
// target. The object needs a collider and a body (a kinematic one will do) to meet the triggers.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class MoveAiPointsScript : public platform::Behaviour {
public:
    platform::SceneObject target;
    float speed = 1.0f;  // units per second

    void on_update() override;
    void on_trigger_enter(const platform::Contact& contact) override;

    static void describe(platform::Type<MoveAiPointsScript>& t);
};

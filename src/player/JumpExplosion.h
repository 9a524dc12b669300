#pragma once
// The jump attack's blast on traffic: a moment after the effect appears, every parked or
// driving car tagged "TrafficCar" within `radius` is swapped for a wreck (removed after 8 s).
// The player's own car is never wrecked.
#include "platform/core/Component.h"
#include "platform/core/TemplateName.h"
#include "platform/core/TypeRegistry.h"

class JumpExplosion : public platform::Behaviour {
public:
    float radius = 10.0f;
    platform::TemplateName RedCarRagdoll;         // the wreck
    platform::SceneObject BlastedRedCarRagdoll;  // the last wreck placed

    void on_start() override;
    /// The blast itself.
    void ExplosionOnJump();

    static void describe(platform::Type<JumpExplosion>& t);
};

#pragma once
// A prop that wrecks the vehicle running into it: a body tagged "Vehicle" that hits it is hidden,
// swapped for a wreck (removed after 5 s) and pays 100 points.
#include "platform/core/Component.h"
#include "platform/core/TemplateName.h"
#include "platform/core/TypeRegistry.h"

class OnCollisionBlast : public platform::Behaviour {
public:
    static constexpr int kPoints = 100;

    platform::TemplateName RedCarRagdoll;  // the wreck

    void on_collision_enter(const platform::Contact& contact) override;

    static void describe(platform::Type<OnCollisionBlast>& t);
};

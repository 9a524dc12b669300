#pragma once
// The flying shark's underwater overlay while it is in water.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class FlyingSharkWaterScript : public platform::Behaviour {
public:
    platform::SceneObject waterLayer1;  // found on the first frame

    void on_start() override;
    void on_trigger_stay(const platform::Contact& contact) override;
    void on_trigger_exit(const platform::Contact& contact) override;

    static void describe(platform::Type<FlyingSharkWaterScript>& t);
};

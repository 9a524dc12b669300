#pragma once
// A cloud of the menu's backdrop: drifts left at its own speed (2D body) and, past x = -15,
// asks the backdrop on "Env" for a new cloud and goes.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class CloudScript : public platform::Behaviour {
public:
    static constexpr float kLeftEdge = -15.0f;

    void on_start() override;
    void on_fixed_update() override;

    float velocity() const { return velocityValue; }
    static void describe(platform::Type<CloudScript>& t);

private:
    float velocityValue = 0.0f;
};

#pragma once
// Spins its object: (Rotationxaxis, Rotationyaxis, Rotationzaxis) degrees about its own axes
// every frame, not scaled by the frame time, from its first frame on (coins, the showroom, the
// guns of a weapon pickup). Disabling it stops the spin; enabling it again carries on.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class coinrotate : public platform::Behaviour {
public:
    float Rotationxaxis = 0.0f;  // degrees per frame
    float Rotationyaxis = 0.0f;
    float Rotationzaxis = 0.0f;
    bool istrue = false;

    void on_start() override { istrue = true; }
    void on_update() override;
    void MakeItRotate() { istrue = true; }

    static void describe(platform::Type<coinrotate>& t);
};

#pragma once
// Spins its object about its own axes by a fixed number of degrees per frame (a showroom model).
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class csRotate : public platform::Behaviour {
public:
    float XRotateSpeed = 0.0f;  // degrees per frame
    float YRotateSpeed = 0.0f;
    float ZRotateSpeed = 0.0f;

    void on_update() override;
    static void describe(platform::Type<csRotate>& t);
};

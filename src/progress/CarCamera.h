#pragma once
// The flying forms' follow camera: it moves towards its target in the physics step and turns
// towards the target's rotation in the frame step, both scaled by the physics step length.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class CarCamera : public platform::Behaviour {
public:
    platform::SceneObject target;  // form switching sets the flying form
    float rotSpeed = 10.0f;
    float movSpeed = 10.0f;

    void on_create() override;
    void on_fixed_update() override;
    void on_update() override;

    static void describe(platform::Type<CarCamera>& t);
};

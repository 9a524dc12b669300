#pragma once
// The flying forms' follow camera. This first version carries the target the form switch sets;
// the follow itself comes with the cameras.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class CarCamera : public platform::Behaviour {
public:
    platform::SceneObject target;

    static void describe(platform::Type<CarCamera>& t) { t.field("target", &CarCamera::target); }
};

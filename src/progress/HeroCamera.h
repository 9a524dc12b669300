#pragma once
// The creature forms' camera rig. This first version carries the camera the form switch hands
// it; its views come with the cameras.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class HeroCamera : public platform::Behaviour {
public:
    platform::SceneObject cam;

    static void describe(platform::Type<HeroCamera>& t) { t.field("cam", &HeroCamera::cam); }
};

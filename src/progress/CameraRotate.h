#pragma once
// Circles its target about the world's vertical axis at `speed` degrees per second.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class CameraRotate : public platform::Behaviour {
public:
    platform::SceneObject target;
    float speed = 10.0f;  // degrees per second

    void on_update() override;

    static void describe(platform::Type<CameraRotate>& t);
};

#pragma once
// Removes its object `time` seconds after its first frame.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class DestroyObject : public platform::Behaviour {
public:
    float time = 3.0f;  // seconds

    void on_start() override;

    static void describe(platform::Type<DestroyObject>& t);
};

#pragma once
// Marks the vehicle's right button, so the road-scroll decoration (TextureOfset) finds it.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class Right : public platform::Behaviour {
public:
    static void describe(platform::Type<Right>&) {}
};

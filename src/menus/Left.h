#pragma once
// Marks the vehicle's left button, so the road-scroll decoration (TextureOfset) finds it.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class Left : public platform::Behaviour {
public:
    static void describe(platform::Type<Left>&) {}
};

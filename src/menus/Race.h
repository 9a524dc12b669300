#pragma once
// Marks the vehicle's gas button, so the road-scroll decoration (TextureOfset) finds it.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class Race : public platform::Behaviour {
public:
    static void describe(platform::Type<Race>&) {}
};

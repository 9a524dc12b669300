#pragma once
// Removes its object 10 s after its first frame.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class destroy : public platform::Behaviour {
public:
    void on_start() override;

    static void describe(platform::Type<destroy>&) {}
};

#pragma once
// Hides its object `time` seconds after each time it is shown (muzzle flashes, pop-ups).
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class Objectoff : public platform::Behaviour {
public:
    float time = 0.0f;  // seconds

    void on_enable() override { invoke("OffMuzzle", time); }
    void OffMuzzle() { object().set_active(false); }

    static void describe(platform::Type<Objectoff>& t);
};

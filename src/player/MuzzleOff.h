#pragma once
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

/// A muzzle flash that switches itself off 0.1 s after it is shown.
class MuzzleOff : public platform::Behaviour {
public:
    void on_enable() override;
    void OffMuzzle();

    static void describe(platform::Type<MuzzleOff>& t);
};

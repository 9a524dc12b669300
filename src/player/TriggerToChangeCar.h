#pragma once
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

/// A volume that lands the flying car when it flies in.
class TriggerToChangeCar : public platform::Behaviour {
public:
    void on_trigger_enter(const platform::Contact& other) override;

    static void describe(platform::Type<TriggerToChangeCar>&) {}
};

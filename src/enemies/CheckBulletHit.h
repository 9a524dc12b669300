#pragma once
// A diagnostic: logs that it is there, and each enemy robot that enters its trigger volume.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class CheckBulletHit : public platform::Behaviour {
public:
    void on_start() override;
    void on_trigger_enter(const platform::Contact& contact) override;

    static void describe(platform::Type<CheckBulletHit>&) {}
};

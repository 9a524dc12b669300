#pragma once
// The two-stage conversion effect of a conversion rig, driven by its animation events.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

/// Shows the first effect when the rig appears, the second on an event.
class ConversionEffects : public platform::Behaviour {
public:
    platform::SceneObject Effect1, Effect2;

    void on_enable() override;
    void ActiveEffect2();

    static void describe(platform::Type<ConversionEffects>& t);
};

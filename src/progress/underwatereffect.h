#pragma once
// Shows `UnderWaterEffect` while a water plane (tag "waterplane") stays in its trigger volume,
// hides it when the plane leaves.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class underwatereffect : public platform::Behaviour {
public:
    platform::SceneObject UnderWaterEffect;

    void on_trigger_stay(const platform::Contact& c) override {
        if (c.other.compare_tag("waterplane")) UnderWaterEffect.set_active(true);
    }
    void on_trigger_exit(const platform::Contact& c) override {
        if (c.other.compare_tag("waterplane")) UnderWaterEffect.set_active(false);
    }

    static void describe(platform::Type<underwatereffect>& t);
};

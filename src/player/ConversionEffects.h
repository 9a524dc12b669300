#pragma once
// Small behaviours of the conversion rigs, driven by their animation events: the two-stage
// conversion effect, showing the next form, and growing a form over time.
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

/// Shows another form on an event.
class ShiftPlayer : public platform::Behaviour {
public:
    platform::SceneObject OtherPlayer;

    void Shift();

    static void describe(platform::Type<ShiftPlayer>& t);
};

/// Grows (or shrinks) Player to a size over the first half of a 4 s sequence, then holds it.
class ScaleObject : public platform::Behaviour {
public:
    platform::SceneObject Player;
    float size_x = 1.0f, size_y = 1.0f, size_z = 1.0f;
    platform::Vec3 StartScale{1.0f};

    void on_start() override;
    void StartScalling();
    void BackToOrignalScale();

    static void describe(platform::Type<ScaleObject>& t);

private:
    platform::Sequence ScaleOverTime(float duration_s);
};

/// A volume that lands the flying car when it flies in.
class TriggerToChangeCar : public platform::Behaviour {
public:
    void on_trigger_enter(const platform::Contact& other) override;

    static void describe(platform::Type<TriggerToChangeCar>&) {}
};

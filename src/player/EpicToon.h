#pragma once
// A delayed effect switch: `time` seconds after its object is shown, `epiceffect` shows for 3 s.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class EpicToon : public platform::Behaviour {
public:
    platform::SceneObject epiceffect;
    float time = 0.0f;  // seconds from activation to the effect

    void on_enable() override;
    /// Shows the effect and hides it again 3 s later.
    void Active();
    void Deactive();

    static void describe(platform::Type<EpicToon>& t);
};

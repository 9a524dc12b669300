#pragma once
// A lizard walking a path: it drops ("isdead") at its stop point, hiding the point, and gets
// up again when its animation calls StandUp.
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "enemies/MoveAiPointsScript.h"

class LizardScript : public platform::Behaviour {
public:
    /// The last lizard that started.
    static inline platform::Handle<LizardScript> Instance;

    platform::Handle<platform::Animator> Anim;
    platform::Handle<MoveAiPointsScript> AiScript;
    platform::SceneObject StopPoint;

    void on_start() override;
    void on_trigger_enter(const platform::Contact& contact) override;
    void StandUp();

    static void describe(platform::Type<LizardScript>& t);
};

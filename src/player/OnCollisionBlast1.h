#pragma once
// A prop that flares up and wrecks the vehicle running into it: a body tagged "Vehicle" that
// hits it sets the prop's animator bool "isfire" for 0.3 s and is swapped for a wreck (removed
// after 5 s). It pays nothing.
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/TemplateName.h"
#include "platform/core/TypeRegistry.h"

class OnCollisionBlast1 : public platform::Behaviour {
public:
    platform::TemplateName BlastedCar;  // the wreck
    platform::Handle<platform::Animator> anim;

    void on_start() override;
    void on_collision_enter(const platform::Contact& contact) override;
    /// Ends the flare.
    void KickOff();

    static void describe(platform::Type<OnCollisionBlast1>& t);
};

#pragma once
// The formula car's two body powers: animator bools start them, their clips' events place the
// effect copies at the spawn point and end them.
#include "platform/core/Component.h"
#include "platform/core/TemplateName.h"
#include "platform/core/TypeRegistry.h"

namespace platform {
class Animator;
}

class FormulaPowers : public platform::Behaviour {
public:
    platform::TemplateName Parti, Parti2;
    platform::SceneObject Mybody;
    platform::SceneObject point;
    platform::Handle<platform::Animator> anim;

    void on_start() override;
    void PlayBodyPowerAttack();
    void PlayBodyPowerAttack2();
    void OffBodyAttack();
    void OffBodyAttack2();
    void GetBodyEffect();
    void GetBodyEffect2();

    static void describe(platform::Type<FormulaPowers>& t);

private:
    void set(const char* parameter, bool on);
    void place(const platform::TemplateName& effect);
};

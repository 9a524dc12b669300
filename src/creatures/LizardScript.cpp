/*
 * The stop and the rise work through two Animator flags and share no other state. Touching any
 * object tagged "StopPoint" raises isdead and hides whatever the StopPoint field names, and
 * StandUp swaps isdead for standup.
 */
#include "creatures/LizardScript.h"

using namespace platform;

void LizardScript::describe(Type<LizardScript>& t) {
    t.static_field("Instance", &LizardScript::Instance)
        .field("Anim", &LizardScript::Anim)
        .field("AiScript", &LizardScript::AiScript)
        .field("StopPoint", &LizardScript::StopPoint)
        .op("StandUp", &LizardScript::StandUp);
}

void LizardScript::on_start() {
    Instance = this;
}

void LizardScript::on_trigger_enter(const Contact& contact) {
    if (!contact.other.compare_tag("StopPoint")) return;
    if (Anim) Anim->set_bool("isdead", true);
    if (StopPoint) StopPoint.set_active(false);
}

void LizardScript::StandUp() {
    if (!Anim) return;
    Anim->set_bool("isdead", false);
    Anim->set_bool("standup", true);
}

MS_REGISTER_TYPE(LizardScript);

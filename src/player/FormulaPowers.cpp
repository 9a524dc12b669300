/*
 * Drives two parallel effects: a Play call raises an animator bool, an Off call lowers it, and a
 * GetBody call spawns a copy of the matching template at point. on_start has to cache the animator
 * first; until then the bools are skipped silently, while spawning works regardless.
 */
#include "player/FormulaPowers.h"

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

using namespace platform;

void FormulaPowers::describe(Type<FormulaPowers>& t) {
    t.field("Parti", &FormulaPowers::Parti)
        .field("Parti2", &FormulaPowers::Parti2)
        .field("Mybody", &FormulaPowers::Mybody)
        .field("point", &FormulaPowers::point)
        .op("PlayBodyPowerAttack", &FormulaPowers::PlayBodyPowerAttack)
        .op("PlayBodyPowerAttack2", &FormulaPowers::PlayBodyPowerAttack2)
        .op("OffBodyAttack", &FormulaPowers::OffBodyAttack)
        .op("OffBodyAttack2", &FormulaPowers::OffBodyAttack2)
        .op("GetBodyEffect", &FormulaPowers::GetBodyEffect)
        .op("GetBodyEffect2", &FormulaPowers::GetBodyEffect2);
}

// The animator is looked up on Mybody, not on this component's own object.
void FormulaPowers::on_start() { anim = Mybody.get_component<Animator>(); }

void FormulaPowers::set(const char* parameter, bool on) {
    if (anim) anim->set_bool(parameter, on);
}

void FormulaPowers::PlayBodyPowerAttack() { set("effect1", true); }
void FormulaPowers::PlayBodyPowerAttack2() { set("effect2", true); }
void FormulaPowers::OffBodyAttack() { set("effect1", false); }
void FormulaPowers::OffBodyAttack2() { set("effect2", false); }

void FormulaPowers::place(const TemplateName& effect) {
    // An unnamed template or an unset point spawns nothing.
    if (effect.empty() || !point) return;
    SceneObject copy = platform::spawn(effect.name, point.position(), point.rotation(), point);
    // Each copy is due for removal after 2 s, so repeated calls do not pile up.
    if (copy) world().destroy(copy, 2.0f);
}

void FormulaPowers::GetBodyEffect() { place(Parti); }
void FormulaPowers::GetBodyEffect2() { place(Parti2); }

MS_REGISTER_TYPE(FormulaPowers);

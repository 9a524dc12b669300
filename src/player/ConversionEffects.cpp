/*
 * Switches between two effect objects: enabling goes back to the first, and ActiveEffect2 hides it
 * before showing the second, so the two stages do not overlap.
 */
#include "player/ConversionEffects.h"

using namespace platform;

void ConversionEffects::describe(Type<ConversionEffects>& t) {
    t.field("Effect1", &ConversionEffects::Effect1)
        .field("Effect2", &ConversionEffects::Effect2)
        .op("ActiveEffect2", &ConversionEffects::ActiveEffect2);
}

void ConversionEffects::on_enable() {
    Effect2.set_active(false);
    Effect1.set_active(true);
}

void ConversionEffects::ActiveEffect2() {
    Effect1.set_active(false);
    Effect2.set_active(true);
}

MS_REGISTER_TYPE(ConversionEffects);

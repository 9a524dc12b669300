/*
 * Empties its image on enable and again on start, then fills it by frame time until full.
 */
#include "menus/SpecsBarFill.h"

#include "platform/core/World.h"

using namespace platform;

void SpecsBarFill::describe(Type<SpecsBarFill>&) {}

void SpecsBarFill::Empty() {
    // Looked up on each emptying; on_update does nothing while this handle is null.
    img = object().get_component<Image>();
    if (img) img->fill_amount = 0.0f;
}

void SpecsBarFill::on_start() {
    Empty();
}

void SpecsBarFill::on_enable() {
    Empty();
    isfill = true;
}

void SpecsBarFill::on_update() {
    if (!isfill || !img) return;
    img->fill_amount += world().clock().delta_time() * kFillPerSecond;  // stops at exactly 1
    if (img->fill_amount == 1.0f) isfill = false;
}

MS_REGISTER_TYPE(SpecsBarFill);

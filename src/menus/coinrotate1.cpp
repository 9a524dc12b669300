/*
 * Hands the object over between its animator and the inherited spin.
 */
#include "menus/coinrotate1.h"

#include "platform/anim/Animator.h"

using namespace platform;

MS_REGISTER_TYPE(coinrotate1);

void coinrotate1::describe(Type<coinrotate1>& t) {
    t.inherit<coinrotate>().op("MakeItRotate2", &coinrotate1::MakeItRotate2);
}

void coinrotate1::on_enable() {
    if (auto* anim = object().get_component<Animator>()) anim->set_enabled(true);
    // Without this, a coin shown again after MakeItRotate2 would spin at once.
    istrue = false;
}

void coinrotate1::MakeItRotate2() {
    if (auto* anim = object().get_component<Animator>()) anim->set_enabled(false);
    istrue = true;
}

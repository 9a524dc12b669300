/*
 * Advances an image's fill on each update and deactivates the object when full; without an Image
 * component it does nothing.
 */
#include "ads/ButtonBloker.h"

using namespace platform;

void ButtonBloker::describe(Type<ButtonBloker>& t) { (void)t; }

void ButtonBloker::on_create() { image = object().get_component<Image>(); }

void ButtonBloker::on_start() {
    if (image) image->fill_amount = 0.0f;
}

void ButtonBloker::on_update() {
    if (!image) return;
    image->fill_amount += kFillPerFrame;  // stops at exactly 1
    if (image->fill_amount == 1.0f) {
        // Emptied before hiding, so the next showing starts from zero.
        image->fill_amount = 0.0f;
        object().set_active(false);
    }
}

MS_REGISTER_TYPE(ButtonBloker);

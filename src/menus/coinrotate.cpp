/*
 * Turns its object by a fixed angle on each update while istrue is set; on_start and MakeItRotate
 * set it, and neither ever clears it.
 */
#include "menus/coinrotate.h"

MS_REGISTER_TYPE(coinrotate);

void coinrotate::describe(platform::Type<coinrotate>& t) {
    t.field("Rotationxaxis", &coinrotate::Rotationxaxis)
        .field("Rotationyaxis", &coinrotate::Rotationyaxis)
        .field("Rotationzaxis", &coinrotate::Rotationzaxis)
        .field("istrue", &coinrotate::istrue)
        .op("MakeItRotate", &coinrotate::MakeItRotate);
}

void coinrotate::on_update() {
    if (istrue) object().rotate(platform::Vec3(Rotationxaxis, Rotationyaxis, Rotationzaxis));
}

/*
 * Applies the same turn on every update, so the visible speed follows the frame rate and not the
 * clock.
 */
#include "menus/csRotate.h"

using namespace platform;

void csRotate::describe(Type<csRotate>& t) {
    t.field("XRotateSpeed", &csRotate::XRotateSpeed)
        .field("YRotateSpeed", &csRotate::YRotateSpeed)
        .field("ZRotateSpeed", &csRotate::ZRotateSpeed);
}

void csRotate::on_update() {
    object().rotate(Vec3(XRotateSpeed, YRotateSpeed, ZRotateSpeed));
}

MS_REGISTER_TYPE(csRotate);

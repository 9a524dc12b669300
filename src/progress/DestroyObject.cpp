/*
 * The delay is read once, in on_start, so changing time later has no effect.
 */
#include "progress/DestroyObject.h"

#include "platform/core/World.h"

MS_REGISTER_TYPE(DestroyObject);

void DestroyObject::describe(platform::Type<DestroyObject>& t) {
    t.field("time", &DestroyObject::time);
}

void DestroyObject::on_start() { world().destroy(object(), time); }

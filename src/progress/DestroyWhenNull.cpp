/*
 * Registers the type and its field; the behaviour is inline in the header.
 */
#include "progress/DestroyWhenNull.h"

MS_REGISTER_TYPE(DestroyWhenNull);

void DestroyWhenNull::describe(platform::Type<DestroyWhenNull>& t) {
    t.field("MyParent", &DestroyWhenNull::MyParent);
}

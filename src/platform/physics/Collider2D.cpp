/*
 * Registers the 2D collider's size and trigger switch as named fields; it has no other logic.
 */
#include "platform/physics/Collider2D.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

void Collider2D::describe(Type<Collider2D>& t) {
    t.field("width", &Collider2D::width)
        .field("height", &Collider2D::height)
        .field("is_trigger", &Collider2D::is_trigger);
}

MS_REGISTER_TYPE(Collider2D);

}  // namespace platform

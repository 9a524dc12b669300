/*
 * Registers the component and exposes its one object reference by name.
 */
#include "progress/ActiveFollowObject.h"

MS_REGISTER_TYPE(ActiveFollowObject);

void ActiveFollowObject::describe(platform::Type<ActiveFollowObject>& t) {
    t.field("FollowTargetObject", &ActiveFollowObject::FollowTargetObject);
}

/*
 * Sends collision and trigger contacts through one handler, which remembers the last prop by name.
 */
#include "progress/PropAction.h"

#include "platform/core/World.h"

using namespace platform;

namespace {
constexpr float kPropLife_s = 10.0f;
}  // namespace

MS_REGISTER_TYPE(PropAction);

void PropAction::describe(Type<PropAction>& t) {
    t.field("rb", &PropAction::rb).field("_name", &PropAction::_name);
}

void PropAction::touched(const Contact& c) {
    SceneObject prop = c.other_body ? c.other_body->object() : c.other;
    // Names are compared, not objects, so a second prop with the same name is ignored too.
    if (!prop.compare_tag("Prop") || prop.name() == _name) return;
    _name = prop.name();
    if (!rb) rb = prop.add_component<Rigidbody>();
    world().destroy(prop, kPropLife_s);
}

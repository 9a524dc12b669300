/*
 * Gives animation events and buttons named operations that switch the object itself or one of its
 * children on and off. Children are looked up by name on each call, and a name that finds none
 * logs a warning with the object's path.
 */
#include "platform/kits/ActiveSwitch.h"

#include "platform/core/Log.h"

namespace platform {

void ActiveSwitch::describe(Type<ActiveSwitch>& t) {
    t.op("Hide", &ActiveSwitch::Hide)
        .op("ShowChild", &ActiveSwitch::ShowChild)
        .op("HideChild", &ActiveSwitch::HideChild);
}

void ActiveSwitch::ShowChild(std::string name) {
    SceneObject c = object().find_child(name);
    if (!c) log_warning("ActiveSwitch on '", object().path(), "': no child '", name, "'");
    c.set_active(true);
}

void ActiveSwitch::HideChild(std::string name) {
    SceneObject c = object().find_child(name);
    if (!c) log_warning("ActiveSwitch on '", object().path(), "': no child '", name, "'");
    c.set_active(false);
}

MS_REGISTER_TYPE(ActiveSwitch);

}  // namespace platform

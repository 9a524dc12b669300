#pragma once
// Shows or hides its own object from an animation event or a button: rigs hide themselves when
// their animation ends, so showing them again replays it.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class ActiveSwitch : public Behaviour {
public:
    /// Deactivates this object (its own flag; on_disable of the subtree runs now).
    void Hide() { object().set_active(false); }
    /// Shows a child of this object by name (the object itself is active when an event runs).
    void ShowChild(std::string name);
    void HideChild(std::string name);

    static void describe(Type<ActiveSwitch>& t);
};

}  // namespace platform

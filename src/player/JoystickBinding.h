#pragma once
// Attaching and detaching the movement joystick's binding to the axes: attacks detach it so the
// form stands still while the attack plays.
#include "platform/core/SceneObject.h"
#include "platform/input/TouchJoystick.h"

inline void set_joystick_attached(platform::SceneObject joystick, bool attached) {
    auto* stick = joystick.get_component<platform::TouchJoystick>();
    if (!stick) return;
    if (attached)
        stick->attach();
    else
        stick->detach();
}

/*
 * Turns touches on an on-screen button into a held state that Input can poll once per frame.
 * Enabling resolves the key and button names and registers with Input; from then on press and
 * release change the state and sample reads it. Disabling clears the state and unregisters.
 */
#include "platform/input/TouchButton.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/ControlTable.h"
#include "platform/input/Input.h"

namespace platform {

void TouchButton::describe(Type<TouchButton>& t) {
    t.field("key", &TouchButton::key)
        .field("button", &TouchButton::button)
        .field("sprite", &TouchButton::sprite)
        .op("press", &TouchButton::press)
        .op("release", &TouchButton::release);
}

void TouchButton::press() {
    if (!is_active_and_enabled()) return;  // a hidden button cannot be touched
    // Only the first press of a touch records a tap. If the release comes before the next sample,
    // pressed_ is false again but tapped_ still makes that one sample return true.
    if (!pressed_) tapped_ = true;
    pressed_ = true;
}

bool TouchButton::sample() {
    const bool held = pressed_ || tapped_;
    // Reading uses up the tap, so sample should run once per frame: a second call after a quick
    // tap would return false.
    tapped_ = false;
    return held;
}

int TouchButton::key_index() {
    // The name is remembered even when the lookup fails, so an unknown key logs once and then
    // returns -1 quietly until the field changes.
    if (key != resolved_key_) {
        resolved_key_ = key;
        key_index_ = key.empty() ? -1 : InputNames::key_index(key);
        if (!key.empty() && key_index_ < 0)
            log_error(object().path(), ": TouchButton.key names the unknown key '", key,
                      "'; the button feeds no key (key names are listed in docs/input.md)");
    }
    return key_index_;
}

int TouchButton::button_index() {
    if (button != resolved_button_) {
        resolved_button_ = button;
        button_index_ = button.empty() ? -1 : InputNames::button_index(button);
        if (!button.empty() && button_index_ < 0)
            log_error(object().path(), ": TouchButton.button names the unknown button '", button,
                      "'; the button feeds no button (use \"Fire1\")");
    }
    return button_index_;
}

void TouchButton::on_enable() {
    // Checked when shown, so a typo in a scene file is reported at load.
    key_index();
    button_index();
    world().service<Input>().add_touch_button(this);
}

void TouchButton::on_disable() {
    pressed_ = false;
    tapped_ = false;
    // find_service may give null, in which case there is no list to leave.
    if (Input* in = world().find_service<Input>()) in->remove_touch_button(this);
}

MS_REGISTER_TYPE(TouchButton);

}  // namespace platform

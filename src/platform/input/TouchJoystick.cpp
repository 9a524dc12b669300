/*
 * Holds the position of an on-screen stick and offers it to Input as values for two axes.
 * set_stick stores a bounded vector, output decides whether it counts at the moment, and the index
 * methods translate axis names, looking them up again only after a change. The component is
 * registered with Input while enabled.
 */
#include "platform/input/TouchJoystick.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace platform {

void TouchJoystick::describe(Type<TouchJoystick>& t) {
    t.field("horizontal_axis", &TouchJoystick::horizontal_axis)
        .field("vertical_axis", &TouchJoystick::vertical_axis)
        .field("layer", &TouchJoystick::layer)
        .field("attached", &TouchJoystick::attached)
        .op("detach", &TouchJoystick::detach)
        .op("attach", &TouchJoystick::attach);
}

void TouchJoystick::set_stick(Vec2 v) {
    // A NaN or infinite component would survive the length check below and reach the axes, so the
    // stick is centred instead.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) v = Vec2(0.0f);
    const float len = glm::length(v);
    // Scaling keeps the direction: (3, 4) has length 5 and becomes (0.6, 0.8), while (0.3, 0.4) is
    // kept as it is.
    stick_ = len > 1.0f ? v / len : v;
}

Vec2 TouchJoystick::output() const {
    // stick_ itself is left alone, so attaching again feeds the position still held at once.
    return attached && is_active_and_enabled() ? stick_ : Vec2(0.0f);
}

int TouchJoystick::resolve_axis(const std::string& name, const char* field) const {
    if (name.empty()) return -1;
    const int i = Input::axis_index(name);
    if (i < 0)
        log_error(object().path(), ": TouchJoystick.", field, " names the unknown axis '", name,
                  "'; the stick feeds nothing there (use \"Horizontal\" or \"Vertical\")");
    return i;
}

int TouchJoystick::horizontal_index() {
    // The cache starts as "Horizontal" with index 0, so the default name needs no lookup; those
    // two initial values must stay in step with Input's axis order.
    if (horizontal_axis != resolved_h_) {
        resolved_h_ = horizontal_axis;
        h_index_ = resolve_axis(horizontal_axis, "horizontal_axis");
    }
    return h_index_;
}

int TouchJoystick::vertical_index() {
    if (vertical_axis != resolved_v_) {
        resolved_v_ = vertical_axis;
        v_index_ = resolve_axis(vertical_axis, "vertical_axis");
    }
    return v_index_;
}

void TouchJoystick::on_enable() {
    // Checked when shown, so a typo in a scene file is reported at load.
    horizontal_index();
    vertical_index();
    world().service<Input>().add_joystick(this);
}

void TouchJoystick::on_disable() {
    // A hidden stick cannot be held: it is centred when it shows again.
    stick_ = Vec2(0.0f);
    if (Input* in = world().find_service<Input>()) in->remove_joystick(this);
}

MS_REGISTER_TYPE(TouchJoystick);

}  // namespace platform

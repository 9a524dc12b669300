/*
 * Keeps a number within a range and runs actions when the player changes it. Code calls
 * set_value(), which only stores; move_slider() goes through set_value_from_user(), which calls
 * set_value() and then runs the actions if the value read back differs.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace platform {

MS_REGISTER_TYPE(Slider);

void Slider::describe(Type<Slider>& t) {
    t.field("min_value", &Slider::min_value)
        .field("max_value", &Slider::max_value)
        .field("value", &Slider::value_)
        .field("interactable", &Slider::interactable)
        .field("on_value_changed", &Slider::on_value_changed);
}

float Slider::clamp(float v) const {
    // A range written the wrong way round still bounds the value.
    const float lo = std::min(min_value, max_value);
    const float hi = std::max(min_value, max_value);
    // std::clamp needs lo <= hi; with min 10 and max 0, a value of 12 becomes 10.
    return std::clamp(v, lo, hi);
}

// The stored value is clamped on read too: scene files may list "value" before the range.
float Slider::value() const {
    return clamp(value_);
}

void Slider::set_value(float value) {
    if (std::isnan(value)) {
        log_warning("Slider on '", object().path(), "': value NaN ignored");
        return;
    }
    value_ = clamp(value);
}

bool Slider::set_value_from_user(float value) {
    if (!is_active_and_enabled() || !interactable) return false;
    // Both readings are clamped: at 1 in a 0..1 range, a move to 5 changes nothing and runs no
    // actions. NaN leaves the value alone, so it ends the same way.
    const float before = this->value();
    set_value(value);
    if (this->value() == before) return false;
    run_actions(on_value_changed);
    return true;
}

float Slider::normalized_value() const {
    const float range = max_value - min_value;
    // An empty range gives 0 instead of dividing by zero. A reversed one works because both signs
    // flip: min 10, max 0, value 2.5 gives -7.5 / -10 = 0.75.
    return range == 0.0f ? 0.0f : (value() - min_value) / range;
}

void Slider::add_value_changed_action(Action action) {
    on_value_changed.push_back(std::move(action));
}

void Slider::add_value_changed_action(std::function<void()> fn, std::string label) {
    on_value_changed.emplace_back(std::move(fn), std::move(label));
}

bool move_slider(World& world, std::string_view path, float value) {
    SceneObject o = world.find_path(path);
    Slider* s = o ? o.get_component<Slider>() : nullptr;
    if (!s) {
        log_warning("move_slider: no Slider at '", path, "'");
        return false;
    }
    return s->set_value_from_user(value);
}

}  // namespace platform

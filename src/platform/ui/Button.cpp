/*
 * Turns taps and holds into runs of a button's action lists. A tap goes straight from press() to
 * on_click, while pointer_down() and pointer_up() share held_ to pair a run of on_press with one
 * of on_release. Disabling a held button goes through pointer_up() too, unless its object is being
 * destroyed.
 */
#include "platform/ui/Button.h"

#include "platform/core/Log.h"
#include "platform/core/ObjectData.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace platform {

MS_REGISTER_TYPE(Button);

void Button::describe(Type<Button>& t) {
    t.field("interactable", &Button::interactable)
        .field("on_click", &Button::on_click)
        .field("on_press", &Button::on_press)
        .field("on_release", &Button::on_release);
}

void Button::add_click_action(Action action) {
    on_click.push_back(std::move(action));
}

void Button::add_click_action(std::function<void()> fn, std::string label) {
    on_click.emplace_back(std::move(fn), std::move(label));
}

bool Button::press() {
    if (!pressable()) return false;
    run_actions(on_click);
    return true;
}

bool Button::pointer_down() {
    if (held_ || !pressable()) return false;
    // Set before the actions run, so one that disables the button still gets the release through
    // on_disable().
    held_ = true;
    run_actions(on_press);
    return true;
}

bool Button::pointer_up() {
    if (!held_) return false;
    // Cleared first, so a release action that hides the button does not run the release again
    // through on_disable().
    held_ = false;
    run_actions(on_release);
    return true;
}

void Button::on_disable() {
    // A button going with its scene has nobody left to tell.
    const ObjectData* d = object().data();
    if (d && d->destroying) {
        held_ = false;
        return;
    }
    pointer_up();
}

bool press_button(World& world, std::string_view path) {
    SceneObject o = world.find_path(path);
    if (!o) {
        log_warning("press_button: no object at '", path, "'");
        return false;
    }
    Button* b = o.get_component<Button>();
    if (!b) {
        log_warning("press_button: '", path, "' has no Button");
        return false;
    }
    return b->press();
}

}  // namespace platform

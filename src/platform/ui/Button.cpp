#include "platform/ui/Button.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace platform {

MS_REGISTER_TYPE(Button);

void Button::describe(Type<Button>& t) {
    t.field("interactable", &Button::interactable).field("on_click", &Button::on_click);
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

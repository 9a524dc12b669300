#pragma once
// Button: runs its click actions, in the order they were added, when pressed while its object
// is active, the behaviour enabled and the button interactable. Scene data lists the first
// actions; game code adds more (adding never replaces what is there).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Action.h"

namespace platform {

template <typename T>
class Type;
class World;

class Button : public Behaviour {
public:
    bool interactable = true;
    std::vector<Action> on_click;

    /// Appends an action; earlier ones stay and run first.
    void add_click_action(Action action);
    void add_click_action(std::function<void()> fn, std::string label = "callback");
    /// A player's tap: runs the click actions if the button is active, enabled and
    /// interactable. Returns whether they ran.
    bool press();
    /// Active in the hierarchy, enabled and interactable.
    bool pressable() const { return is_active_and_enabled() && interactable; }

    static void describe(Type<Button>& t);
};

/// Presses the button on the object at `path` (tests and scripts). False, and nothing run,
/// when the button is hidden, disabled or not interactable; false with a warning when there is
/// no such object or it has no button.
bool press_button(World& world, std::string_view path);

}  // namespace platform

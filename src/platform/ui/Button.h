#pragma once
// Button: runs its click actions, in the order they were added, when pressed while its object
// is active, the behaviour enabled and the button interactable. Scene data lists the first
// actions; game code adds more (adding never replaces what is there).
//
// A button may also be held: its press actions run when a pointer goes down on it, its release
// actions when that pointer lets go (lifted, or slid off the button). Hold controls (a fire
// button) use those; a click is still a press and release over the same button.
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
    std::vector<Action> on_press;    // pointer down on the button
    std::vector<Action> on_release;  // that pointer up, or off the button

    /// Appends an action; earlier ones stay and run first.
    void add_click_action(Action action);
    void add_click_action(std::function<void()> fn, std::string label = "callback");
    /// A player's tap: runs the click actions if the button is active, enabled and
    /// interactable. Returns whether they ran.
    bool press();
    /// A pointer went down on the button: runs the press actions if it is pressable and not
    /// already held, and holds it. Returns whether they ran.
    bool pointer_down();
    /// The holding pointer let go (lifted, or slid off the button): runs the release actions
    /// once per hold, even if the button stopped being interactable meanwhile. Returns whether
    /// they ran (false when it was not held).
    bool pointer_up();
    /// Between pointer_down and pointer_up.
    bool held() const { return held_; }
    /// Active in the hierarchy, enabled and interactable.
    bool pressable() const { return is_active_and_enabled() && interactable; }

    /// Hiding a held button lets go of it, so a hold never outlives its control.
    void on_disable() override;

    static void describe(Type<Button>& t);

private:
    bool held_ = false;
};

/// Presses the button on the object at `path` (tests and scripts). False, and nothing run,
/// when the button is hidden, disabled or not interactable; false with a warning when there is
/// no such object or it has no button.
bool press_button(World& world, std::string_view path);

}  // namespace platform

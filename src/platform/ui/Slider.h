#pragma once
// Slider: a value kept inside [min_value, max_value]. Setting it from code is silent; a move by
// the player (or a script acting as one) runs the on_value_changed actions when the value
// changes, after the new value is in place.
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

class Slider : public Behaviour {
public:
    float min_value = 0.0f;
    float max_value = 1.0f;
    bool interactable = true;
    std::vector<Action> on_value_changed;

    /// The value, inside the range as it is now.
    float value() const;
    /// Sets the value (clamped into the range) without running the actions.
    void set_value(float value);
    /// A player's move: clamps, stores and, when the value changed, runs the actions. Returns
    /// whether it changed; a hidden, disabled or non-interactable slider does not move.
    bool set_value_from_user(float value);
    /// Position of the value in the range, 0..1.
    float normalized_value() const;
    /// Appends an action; earlier ones stay and run first.
    void add_value_changed_action(Action action);
    void add_value_changed_action(std::function<void()> fn, std::string label = "callback");

    static void describe(Type<Slider>& t);

private:
    float clamp(float v) const;
    float value_ = 0.0f;
};

/// Moves the slider on the object at `path` as a player would (tests and scripts). False when
/// it cannot be moved (see set_value_from_user); a warning when there is no such slider.
bool move_slider(World& world, std::string_view path, float value);

}  // namespace platform

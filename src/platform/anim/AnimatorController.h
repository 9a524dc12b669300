#pragma once
// An animator setup: bool parameters, layers of states (each state plays one clip: a length, a
// loop flag and timed events that call named operations), and the transitions between states
// chosen by the parameters. Scene files spell it as the Animator's "controller" field; the
// format and the playback rules are in docs/animation.md.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Value.h"

namespace platform {

class LoadContext;

/// A timed event of a clip: calls `op` (with `arg`, when not empty) on the components of the
/// animator's object each time playback passes `time_s`.
struct AnimEvent {
    float time_s = 0.0f;
    std::string op;
    Value arg;
};

/// A state and the clip it plays.
struct AnimState {
    std::string name;
    float length_s = 1.0f;
    bool loop = false;
    std::vector<AnimEvent> events;  // sorted by time by prepare(); ties keep their order
};

struct AnimCondition {
    std::string param;
    bool value = true;
    int param_index = -1;  // set by prepare()
};

/// Leaves `from` (a state name, or "*" for whichever state plays) for `to` when every condition
/// holds and, with exit_time, once the current clip has played through at least once.
struct AnimTransition {
    static constexpr const char* kAnyState = "*";
    std::string from;
    std::string to;
    std::vector<AnimCondition> when;
    bool exit_time = false;
    int from_index = -1;  // -1: any state; set by prepare()
    int to_index = -1;
};

struct AnimLayer {
    std::string name;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::string default_state;  // empty: the first state
    int default_index = 0;      // set by prepare()

    /// Index of the state with that name, or -1.
    int find_state(std::string_view name) const;
};

struct AnimParameter {
    std::string name;
    bool default_value = false;
};

struct AnimatorController {
    std::vector<AnimParameter> parameters;
    std::vector<AnimLayer> layers;

    /// Checks the setup and resolves its names to indexes; "" or what is wrong, starting with
    /// the place in scene-file terms ("states[1].events[0].time: ..."). one_layer_form: the
    /// first layer was written at the top (no "layers[0]." in the places).
    std::string prepare(bool one_layer_form = false);
    bool prepared() const { return prepared_; }

    /// Index of the parameter, or -1.
    int find_parameter(std::string_view name) const;

    /// Reads a controller from scene data and prepares it; "" or what is wrong. With an owner
    /// object (and a load context), every event's operation must exist on one of the owner's
    /// components and its "arg" must fit that operation.
    static std::string parse(const Json& j, AnimatorController& out, LoadContext* ctx = nullptr,
                             SceneObject owner = {});

private:
    bool prepared_ = false;
};

}  // namespace platform

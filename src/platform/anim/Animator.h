#pragma once
// Animator: plays the states of its controller on one or more layers, switches states by its bool
// parameters, and raises the clip events that call named operations on the components of its
// object. The Animation service advances every live animator with the game delta. Rules and
// the scene-file format: docs/animation.md.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"

namespace platform {

class Animation;
class Animator;
template <typename T>
class Type;

/// The Animator's scene-set "controller" field: reading it parses the setup and hands it to the
/// animator that owns the field.
struct AnimatorControllerField {
    Animator* owner = nullptr;
};

template <>
struct FieldCodec<AnimatorControllerField> {
    /// Parses the setup and hands it to the owning animator; null keeps none. "" or what is wrong.
    static std::string load(const Json& j, AnimatorControllerField& out, LoadContext& ctx);
};

class Animator : public Behaviour {
public:
    /// More events than this in one update of one animator are dropped (a runaway speed).
    static constexpr int kMaxEventsPerUpdate = 4096;

    /// An animator with no setup: it plays nothing until set_controller() (or its scene field).
    Animator();
    ~Animator() override;

    /// Uses this setup from now on (prepared here): parameters take their defaults and every
    /// layer enters its default state at time 0. False, error logged and the old setup kept,
    /// when it does not check out.
    bool set_controller(AnimatorController controller);
    /// Shares a prepared setup between animators; false (error logged) when not prepared.
    bool set_controller(std::shared_ptr<const AnimatorController> controller);
    /// The setup, or null.
    const AnimatorController* controller() const { return controller_.get(); }

    /// Sets a bool parameter; an unknown name logs one warning per name and changes nothing.
    void set_bool(std::string_view name, bool value);
    /// Reads a bool parameter; an unknown name logs one warning per name and reads false.
    bool get_bool(std::string_view name) const;
    /// Whether the setup has a parameter of that name (any kind); false with no setup.
    bool has_parameter(std::string_view name) const;

    /// Starts `state` at normalized_time (0 = start, 1 = end) on `layer`; layer -1 takes the first
    /// layer that has the state. Events before that time do not fire. Unknown state or layer:
    /// one warning per name, nothing changes.
    void play(std::string_view state, int layer = -1, float normalized_time = 0.0f);

    /// Playback speed (1 = clip speed). Below 0 reads as 0.
    float speed() const { return speed_ > 0.0f ? speed_ : 0.0f; }
    /// Sets the playback speed; a negative one warns once and plays as 0 (no reverse).
    void set_speed(float speed);

    /// Layers of the setup (0 with no setup).
    int layer_count() const { return static_cast<int>(layers_.size()); }
    /// Name of the state playing on the layer, or "" (no setup, no such layer).
    const std::string& current_state(int layer = 0) const;
    /// True when that state is playing on the layer; false for no setup or no such layer.
    bool is_in_state(std::string_view state, int layer = 0) const;
    /// Position in the current clip, 0..1: a looping clip reads its place in the current pass,
    /// a finished non-looping clip reads 1.
    float normalized_time(int layer = 0) const;
    /// The current clip has played through at least once (a non-looping one holds its end).
    bool is_finished(int layer = 0) const;
    /// Passes completed by the current looping clip since its state started.
    int loops_completed(int layer = 0) const;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    /// Runs one update of dt_s game seconds: transitions, then time and clip events. Called by
    /// the Animation service.
    void advance(float dt_s);

    static void describe(Type<Animator>& t);

private:
    friend class Animation;
    struct LayerState {
        int state = -1;
        double time_s = 0.0;    // within the current pass of the clip
        size_t next_event = 0;  // next event of the current pass to fire
        int loops = 0;
        bool finished = false;
    };

    void reset_to_defaults();
    void enter(size_t layer, int state, double time_s);
    void evaluate_transitions(size_t layer);
    double wait_for_event(size_t layer) const;
    void move(size_t layer, double clip_s);
    void fire(const AnimState& state, const AnimEvent& event);
    /// Logs the warning once per key for this animator.
    void warn_once(const std::string& key, const std::string& text) const;
    /// A speed below 0 (or not a number) is reported once.
    void warn_if_negative_speed() const;
    std::string where() const;

    AnimatorControllerField controller_field_;
    float speed_ = 1.0f;
    bool keep_state_on_disable_ = false;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<char> params_;  // bool values by parameter index
    std::vector<LayerState> layers_;
    uint64_t changes_ = 0;  // counts state changes, parameter changes and new setups
    // No transition can fire while changes_ stays at this and no clip has newly finished.
    uint64_t settled_at_ = ~uint64_t(0);
    bool newly_finished_ = false;
    bool was_disabled_ = false;
    mutable std::vector<std::string> warned_;

    Animation* service_ = nullptr;
    int service_slot_ = -1;
};

}  // namespace platform

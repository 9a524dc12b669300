#pragma once
// The game clock. Game time and the frame delta are scaled by the time scale; real time is not.
#include <cstdint>

namespace platform {

class Clock {
public:
    static constexpr float kDefaultFixedDelta_s = 0.02f;
    static constexpr float kDefaultMaxDelta_s = 0.1f;

    /// Frame delta in game seconds (scaled, clamped); the fixed step inside fixed updates.
    float delta_time() const { return in_fixed_step_ ? fixed_delta_s_ : delta_s_; }
    /// Frame delta in real seconds, unscaled (clamped like the game delta).
    float unscaled_delta_time() const { return unscaled_delta_s_; }
    /// The fixed step and the largest frame delta taken, in seconds; a value not above 0 sets
    /// the default (kDefaultFixedDelta_s, kDefaultMaxDelta_s).
    float fixed_delta_time() const { return fixed_delta_s_; }
    void set_fixed_delta_time(float s) { fixed_delta_s_ = s > 0.0f ? s : kDefaultFixedDelta_s; }
    float max_delta_time() const { return max_delta_s_; }
    void set_max_delta_time(float s) { max_delta_s_ = s > 0.0f ? s : kDefaultMaxDelta_s; }

    /// Game seconds since the world started (stands still at time scale 0).
    double time() const { return time_s_; }
    /// Game seconds since the current scene finished loading.
    double time_since_level_load() const { return time_s_ - level_load_time_s_; }
    /// Real seconds since the world started, whatever the time scale.
    double real_time() const { return real_time_s_; }

    /// Game seconds per real second (1 by default; 0 freezes game time and the fixed steps).
    float time_scale() const { return time_scale_; }
    /// Negative values read as 0.
    void set_time_scale(float scale) { time_scale_ = scale > 0.0f ? scale : 0.0f; }

    /// Frames begun so far; the first frame is 1.
    int64_t frame_count() const { return frame_; }
    /// True while the fixed steps of a frame run (on_fixed_update, physics, contacts).
    bool in_fixed_step() const { return in_fixed_step_; }

    // Driven by the world.
    /// Counts a frame and advances the times by real_dt_s, clamped to 0..max delta (NaN: 0).
    void begin_frame(float real_dt_s);
    /// Number of fixed steps the accumulated game time owes this frame.
    int take_fixed_steps();
    /// What in_fixed_step() reads; and the start of time_since_level_load(), set to now.
    void set_in_fixed_step(bool in) { in_fixed_step_ = in; }
    void mark_level_loaded() { level_load_time_s_ = time_s_; }

private:
    float delta_s_ = 0.0f;
    float unscaled_delta_s_ = 0.0f;
    float fixed_delta_s_ = kDefaultFixedDelta_s;
    float max_delta_s_ = kDefaultMaxDelta_s;
    float time_scale_ = 1.0f;
    double time_s_ = 0.0;
    double real_time_s_ = 0.0;
    double level_load_time_s_ = 0.0;
    double fixed_accumulator_s_ = 0.0;
    int64_t frame_ = 0;
    bool in_fixed_step_ = false;
};

}  // namespace platform

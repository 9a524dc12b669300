/*
 * Turns each frame's real duration into clamped real time and scaled game time, and banks the game
 * time until whole fixed steps can be taken from it.
 */
#include "platform/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Clock::begin_frame(float real_dt_s) {
    ++frame_;
    const float dt = std::clamp(std::isfinite(real_dt_s) ? real_dt_s : 0.0f, 0.0f, max_delta_s_);
    unscaled_delta_s_ = dt;
    real_time_s_ += dt;
    delta_s_ = dt * time_scale_;
    time_s_ += delta_s_;
    fixed_accumulator_s_ += delta_s_;
}

int Clock::take_fixed_steps() {
    // A small tolerance keeps 0.02 s from turning into 0.0199999 and losing a step.
    constexpr double kEpsilon = 1e-7;
    int steps = 0;
    // With a 0.02 s step, 0.05 s banked gives 2 steps and leaves about 0.01 s.
    while (fixed_accumulator_s_ + kEpsilon >= fixed_delta_s_) {
        fixed_accumulator_s_ -= fixed_delta_s_;
        ++steps;
    }
    if (fixed_accumulator_s_ < 0.0) fixed_accumulator_s_ = 0.0;
    return steps;
}

}  // namespace platform

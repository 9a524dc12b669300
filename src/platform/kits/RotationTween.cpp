/*
 * Advances a time counter each update and writes the local rotation mixed from it. play() rewinds
 * the counter and applies the first pose at once; a one-way turn clears the playing flag on
 * reaching its end.
 */
#include "platform/kits/RotationTween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace platform {

void RotationTween::describe(Type<RotationTween>& t) {
    t.field("from", &RotationTween::from)
        .field("to", &RotationTween::to)
        .field("duration", &RotationTween::duration)
        .field("ping_pong", &RotationTween::ping_pong)
        .field("play_on_start", &RotationTween::play_on_start)
        .op("play", &RotationTween::play);
}

void RotationTween::play() {
    playing_ = true;
    elapsed_s_ = 0.0f;
    apply();
}

void RotationTween::on_start() {
    if (play_on_start) play();
}

void RotationTween::on_update() {
    if (!playing_) return;
    elapsed_s_ += world().clock().delta_time();
    apply();
}

void RotationTween::apply() {
    const float d = duration > 0.0f ? duration : 1e-3f;  // zero: jump straight to the end
    float t = elapsed_s_ / d;
    if (ping_pong) {
        // Folds the time into a there-and-back wave: 3 s into a ping-pong of 2 s gives t = 1.5,
        // which becomes 0.5 on the way back.
        t = std::fmod(t, 2.0f);
        if (t > 1.0f) t = 2.0f - t;
    } else if (t >= 1.0f) {
        t = 1.0f;
        playing_ = false;
    }
    object().set_local_rotation(quat_from_euler_deg(glm::mix(from, to, t)));
}

MS_REGISTER_TYPE(RotationTween);

}  // namespace platform

/*
 * Blends Player's local scale towards the configured size in a sequence that advances once per
 * frame. on_start records the starting scale for later use.
 */
#include "player/ScaleObject.h"

#include <algorithm>

#include "platform/core/World.h"

using namespace platform;

void ScaleObject::describe(Type<ScaleObject>& t) {
    t.field("Player", &ScaleObject::Player)
        .field("size_x", &ScaleObject::size_x)
        .field("size_y", &ScaleObject::size_y)
        .field("size_z", &ScaleObject::size_z)
        .field("StartScale", &ScaleObject::StartScale)
        .op("StartScalling", &ScaleObject::StartScalling)
        .op("BackToOrignalScale", &ScaleObject::BackToOrignalScale);
}

void ScaleObject::on_start() {
    if (Player) StartScale = Player.local_scale();
}

void ScaleObject::StartScalling() { start_sequence("ScaleOverTime", ScaleOverTime(4.0f)); }

Sequence ScaleObject::ScaleOverTime(float duration_s) {
    // Starts from the current scale rather than StartScale, so a later call blends on from
    // whatever size the object has by then.
    const Vec3 from = Player.local_scale();
    const Vec3 to{size_x, size_y, size_z};
    float elapsed = 0.0f;
    // The blend runs at twice the pace: the end size is reached at half the duration and held.
    while (elapsed <= duration_s) {
        // With a duration of 4, k is 0.5 after 1 s and 1 after 2 s; the clamp keeps it at 1 until
        // the loop ends.
        const float k = std::clamp(2.0f * elapsed / duration_s, 0.0f, 1.0f);
        if (Player) Player.set_local_scale(glm::mix(from, to, k));
        elapsed += world().clock().delta_time();
        co_await next_frame();
    }
    stop_all_sequences();
}

void ScaleObject::BackToOrignalScale() { object().set_local_scale(StartScale); }

MS_REGISTER_TYPE(ScaleObject);

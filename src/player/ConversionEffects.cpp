#include "player/ConversionEffects.h"

#include <algorithm>

#include "platform/core/World.h"
#include "progress/MyGameManager.h"

using namespace platform;

void ConversionEffects::describe(Type<ConversionEffects>& t) {
    t.field("Effect1", &ConversionEffects::Effect1)
        .field("Effect2", &ConversionEffects::Effect2)
        .op("ActiveEffect2", &ConversionEffects::ActiveEffect2);
}

void ConversionEffects::on_enable() {
    Effect2.set_active(false);
    Effect1.set_active(true);
}

void ConversionEffects::ActiveEffect2() {
    Effect1.set_active(false);
    Effect2.set_active(true);
}

void ShiftPlayer::describe(Type<ShiftPlayer>& t) {
    t.field("OtherPlayer", &ShiftPlayer::OtherPlayer).op("Shift", &ShiftPlayer::Shift);
}

void ShiftPlayer::Shift() { OtherPlayer.set_active(true); }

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
    const Vec3 from = Player.local_scale();
    const Vec3 to{size_x, size_y, size_z};
    float elapsed = 0.0f;
    // The blend runs at twice the pace: the end size is reached at half the duration and held.
    while (elapsed <= duration_s) {
        const float k = std::clamp(2.0f * elapsed / duration_s, 0.0f, 1.0f);
        if (Player) Player.set_local_scale(glm::mix(from, to, k));
        elapsed += world().clock().delta_time();
        co_await next_frame();
    }
    stop_all_sequences();
}

void ScaleObject::BackToOrignalScale() { object().set_local_scale(StartScale); }

void TriggerToChangeCar::on_trigger_enter(const Contact& other) {
    if (other.other.compare_tag("FlyCar") && MyGameManager::Instance)
        MyGameManager::Instance->FlyCarToCar();
}

MS_REGISTER_TYPE(ConversionEffects);
MS_REGISTER_TYPE(ShiftPlayer);
MS_REGISTER_TYPE(ScaleObject);
MS_REGISTER_TYPE(TriggerToChangeCar);

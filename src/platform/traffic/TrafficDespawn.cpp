/*
 * Counts down between distance checks and deactivates the object once it is too far from what it
 * watches; the callback fires from on_disable, whatever caused the disabling.
 */
#include "platform/traffic/TrafficDespawn.h"

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace platform {

MS_REGISTER_TYPE(TrafficDespawn);

void TrafficDespawn::describe(Type<TrafficDespawn>& t) {
    t.field("distance", &TrafficDespawn::distance)
        .field("check_interval_s", &TrafficDespawn::check_interval_s)
        .field("watch", &TrafficDespawn::watch);
}

void TrafficDespawn::on_enable() { until_check_s_ = check_interval_s; }

void TrafficDespawn::on_disable() {
    // Taken out first: the call may spawn again, which gives this piece a new one.
    if (std::function<void()> f = std::move(on_despawn)) {
        // A moved-from std::function is in an unspecified state, so it is emptied explicitly, and
        // before the call so that a callback set during it survives.
        on_despawn = nullptr;
        f();
    }
}

void TrafficDespawn::on_update() {
    until_check_s_ -= world().clock().delta_time();
    if (until_check_s_ > 0.0f) return;
    until_check_s_ = check_interval_s;
    if (distance <= 0.0f || !watch) return;
    const Vec3 d = object().position() - watch.position();
    if (glm::dot(d, d) > distance * distance) object().set_active(false);
}

}  // namespace platform

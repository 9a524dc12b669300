/*
 * Walks an object along navmesh paths in a cycle of planning, walking and pausing. plan fills
 * corners_ and sets next_corner_; on_update uses up the corners and, once none are left, runs the
 * pause down before planning again. An empty corner list is thus both the resting state and the
 * result of a failed plan.
 */
#include "platform/traffic/TrafficPedestrian.h"

#include <cmath>

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/nav/Navigation.h"

namespace platform {

MS_REGISTER_TYPE(TrafficPedestrian);

void TrafficPedestrian::describe(Type<TrafficPedestrian>& t) {
    t.field("speed", &TrafficPedestrian::speed)
        .field("wander_radius", &TrafficPedestrian::wander_radius)
        .field("pause_min_s", &TrafficPedestrian::pause_min_s)
        .field("pause_max_s", &TrafficPedestrian::pause_max_s);
}

void TrafficPedestrian::on_enable() {
    corners_.clear();
    next_corner_ = 0;
    pause_s_ = 0.0f;  // a new walk on the first frame
}

void TrafficPedestrian::plan() {
    corners_.clear();
    next_corner_ = 0;
    Random& rnd = world().random();
    const float a = rnd.range(0.0f, 6.2831853f);
    // The square root spreads spots evenly over the disc: a draw of 0.25 gives half the radius,
    // which encloses a quarter of the area.
    const float r = wander_radius * std::sqrt(rnd.value());
    const Vec3 from = object().position();
    const Vec3 wanted = from + Vec3(std::cos(a) * r, 0.0f, std::sin(a) * r);
    Navigation& nav = world().service<Navigation>();
    Vec3 to;
    if (!nav.sample_position(wanted, 5.0f, Navigation::kWalkableMask, to)) return;
    if (nav.calculate_path(from, to, Navigation::kWalkableMask, corners_) == NavPathStatus::Invalid)
        corners_.clear();
    if (!corners_.empty()) next_corner_ = 1;  // the first corner is where it stands
}

void TrafficPedestrian::on_update() {
    const float dt = world().clock().delta_time();
    if (dt <= 0.0f) return;
    if (!walking()) {
        pause_s_ -= dt;
        if (pause_s_ > 0.0f) return;
        plan();
        // Drawn now but counted down only once the walk is over.
        pause_s_ = world().random().range(pause_min_s, pause_max_s);
        if (!walking()) return;  // nowhere to go from here: try again after the pause
    }
    SceneObject self = object();
    Vec3 at = self.position();
    float step = speed * dt;
    while (step > 0.0f && walking()) {
        const Vec3 to = corners_[next_corner_] - at;
        const float d = glm::length(to);
        if (d <= step) {
            at = corners_[next_corner_++];
            // What is left of the step carries past the corner: with a step of 0.5 and a corner
            // 0.2 away, 0.3 goes into the next leg.
            step -= d;
            continue;
        }
        const Vec3 dir = to / d;
        at += dir * step;
        step = 0.0f;
        // A vertical leg has no flat heading, so the old rotation stays.
        if (dir.x * dir.x + dir.z * dir.z > 1e-8f)
            self.set_rotation(quat_look_rotation(Vec3(dir.x, 0.0f, dir.z)));
    }
    self.set_position(at);
}

}  // namespace platform

/*
 * Chooses a patrol point when one is needed and hands it to the variant's move_toward each frame.
 * A target still out of reach is kept. Once it is reached, the fixed loop takes the next point at
 * once, while random order first runs down a wait with no target.
 */
#include "enemies/Patrolling.h"

#include <glm/geometric.hpp>

#include "platform/core/World.h"

using namespace platform;

void Patrolling::describe(Type<Patrolling>& t) {
    t.field("patrollingPoints", &Patrolling::patrollingPoints)
        .field("IsRandom", &Patrolling::IsRandom)
        .field("DelayMin", &Patrolling::DelayMin)
        .field("DelayMax", &Patrolling::DelayMax)
        .field("timerForDelay", &Patrolling::timerForDelay)
        .field("pointIndex", &Patrolling::pointIndex)
        .field("target", &Patrolling::target);
}

void Patrolling::on_start() { anim = object().get_component<Animator>(); }

void Patrolling::on_update() {
    choose_point();
    if (target) move_toward(target);
}

bool Patrolling::reached() {
    if (!target) return false;
    if (glm::distance(object().position(), target.position()) > kReachDistance) return false;
    if (timerForDelay <= 0.0f) timerForDelay = world().random().range(DelayMin, DelayMax);
    return true;
}

// Only emptiness is tested here; callers keep the index within the list.
bool Patrolling::pick(int index) {
    if (patrollingPoints.empty()) return false;
    target = patrollingPoints[static_cast<size_t>(index)];
    return true;
}

void Patrolling::choose_point() {
    const int count = static_cast<int>(patrollingPoints.size());
    if (!IsRandom) {
        if (target && !reached()) return;
        // A scene may start the loop anywhere; an index off the list starts it from the top.
        if (pointIndex < 0 || pointIndex >= count) pointIndex = 0;
        // The index moves on only with a pick, so the loop visits every point in turn.
        if (pick(pointIndex)) pointIndex = (pointIndex + 1) % count;
        return;
    }
    // The wait clears the target, so reached() is not asked again and cannot draw a new delay
    // meanwhile.
    if (target && !reached()) return;
    if (timerForDelay > 0.0f) {
        timerForDelay -= world().clock().delta_time();
        // With 0.03 s left and 0.02 s frames, the first frame waits and the second picks a point.
        if (timerForDelay > 0.0f) {
            target = SceneObject();
            idle();
            return;
        }
    }
    timerForDelay = 0.0f;
    // The upper bound is exclusive: three points give 0 to 2, and the point just reached may be
    // drawn again.
    if (count > 0) pick(world().random().range(0, count));
}

MS_REGISTER_TYPE(Patrolling);

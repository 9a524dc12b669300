#pragma once
// What the two patrol behaviours share: the point list, the choice of the next point (a fixed
// loop, or random order with a wait at each point) and when a point counts as reached. Each
// variant decides for itself how it gets there (a navigation agent, or driving straight).
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class Patrolling : public platform::Behaviour {
public:
    /// A point this close (units, straight line) has been reached.
    static constexpr float kReachDistance = 1.0f;

    std::vector<platform::SceneObject> patrollingPoints;  // in loop order
    bool IsRandom = false;   // random order with waits instead of the fixed loop
    float DelayMin = 0.0f;   // seconds waited at a point in random order, at least
    float DelayMax = 0.0f;   // and at most
    float timerForDelay = 0.0f;  // seconds of the wait left
    int pointIndex = 0;      // the fixed loop's next point
    platform::SceneObject target;  // the point headed for; none while waiting or standing
    platform::Handle<platform::Animator> anim;

    void on_start() override;
    void on_update() override;

    static void describe(platform::Type<Patrolling>& t);

protected:
    Patrolling() = default;  // only its variants are placed on objects
    /// Heads one frame's worth towards `point` (the current target).
    virtual void move_toward(platform::SceneObject point) = 0;
    /// The random order's wait has begun or goes on: the enemy stands with no point.
    virtual void idle() {}

private:
    void choose_point();
    /// True when the current point is within reach; starts the wait timer when it is not running.
    bool reached();
    /// Makes the point at `index` current; false (nothing changes) with an empty list.
    bool pick(int index);
};

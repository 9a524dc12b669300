/*
 * Chases with a navigation agent while holding its own height at 0. Frame updates set height,
 * facing and the pace timer, fixed updates give the agent its goal, and a collision with the
 * target throws it. on_start has to fetch the agent and animator before it calls change_speed, or
 * the first pace would reach neither.
 */
#include "creatures/BunnyMove.h"

#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

namespace {
constexpr float kTopSpeed = 7.0f;
}

void BunnyMove::describe(Type<BunnyMove>& t) {
    t.field("target", &BunnyMove::target).field("speedChangeDelta", &BunnyMove::speedChangeDelta);
}

void BunnyMove::on_start() {
    Random& rng = world().random();
    object().set_local_scale(Vec3(rng.range(1.0f, 2.0f)));
    agent = get_component<NavMeshAgent>();
    animator = get_component<Animator>();
    if (animator) animator->play("Move", -1, rng.range(0.0f, 1.0f));
    change_speed();
}

void BunnyMove::change_speed() {
    Random& rng = world().random();
    speedChangeDelta = rng.range(4.0f, 12.0f);
    const float pace = rng.range(2.0f, kTopSpeed);
    if (agent) agent->speed = pace;
    // The gait follows the pace: 3.5 units per second plays at 1.5 times speed, and the top speed
    // of 7 at double.
    if (animator) animator->set_speed(glm::mix(1.0f, 2.0f, pace / kTopSpeed));
}

void BunnyMove::on_update() {
    SceneObject me = object();
    Vec3 p = me.position();
    p.y = 0.0f;
    me.set_position(p);
    if (target) {
        Vec3 to = target.position() - p;
        to.y = 0.0f;
        // Directly over the target there is no direction to look in, so the last facing is kept.
        if (glm::length(to) > 1e-6f) me.set_rotation(quat_look_rotation(to, kVec3Up));
    }
    speedChangeDelta -= world().clock().delta_time();
    if (speedChangeDelta < 0.0f) change_speed();
}

void BunnyMove::on_fixed_update() {
    if (!agent || !target) return;
    Vec3 goal = target.position();
    goal.y = 0.0f;
    agent->set_destination(goal);
}

void BunnyMove::on_collision_enter(const Contact& contact) {
    auto* body = dynamic_cast<Rigidbody*>(contact.other_body);
    if (!body || !target || body->object() != target) return;
    Random& rng = world().random();
    // The vertical part is never negative, so the target is not thrown downwards. A draw too short
    // to normalise becomes straight up.
    Vec3 dir(rng.range(-1.0f, 1.0f), rng.range(0.0f, 1.0f), rng.range(-1.0f, 1.0f));
    const float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : kVec3Up;
    body->set_velocity(dir * rng.range(15.0f, 25.0f));
}

MS_REGISTER_TYPE(BunnyMove);

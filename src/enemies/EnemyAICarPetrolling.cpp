/*
 * Adds driving and an outside stop signal to the base patrol. Start subscribes to the targeting
 * behaviour on the same object, its event clears target, and destruction removes the subscription.
 */
#include "enemies/EnemyAICarPetrolling.h"

#include "enemies/FindTargetAndAttackCar.h"
#include "platform/core/World.h"

using namespace platform;

void EnemyAICarPetrolling::describe(Type<EnemyAICarPetrolling>& t) {
    t.inherit<Patrolling>().op("StopPetrolling", &EnemyAICarPetrolling::StopPetrolling);
}

void EnemyAICarPetrolling::on_start() {
    Patrolling::on_start();
    targeting = object().get_component<FindTargetAndAttackCar>();
    // Without a targeting behaviour it still patrols, just with no stop signal.
    if (!targeting) return;
    // The handler holds a handle, not this: it must do nothing once the patrol is gone.
    Handle<EnemyAICarPetrolling> self(this);
    subscription_ = targeting->StopPatrollingEvent.add([self] {
        if (self) self->StopPetrolling();
    });
}

void EnemyAICarPetrolling::on_destroy() {
    // An id of 0 means nothing was subscribed.
    if (targeting && subscription_ != 0) targeting->StopPatrollingEvent.remove(subscription_);
    subscription_ = 0;
}

void EnemyAICarPetrolling::StopPetrolling() { target = SceneObject(); }

void EnemyAICarPetrolling::move_toward(SceneObject point) {
    SceneObject self = object();
    self.look_at(point.position());
    // Uses the facing just set by look_at, so the order matters; a 0.02 s frame moves it 0.2
    // units.
    self.translate(self.forward() * (kSpeed * world().clock().delta_time()));
}

MS_REGISTER_TYPE(EnemyAICarPetrolling);

#include "enemies/EnemyPetrolling.h"

#include "enemies/FindTargetAndAttack.h"

using namespace platform;

void EnemyPetrolling::describe(Type<EnemyPetrolling>& t) {
    t.inherit<Patrolling>().op("StopPetrolling", &EnemyPetrolling::StopPetrolling);
}

void EnemyPetrolling::on_start() {
    Patrolling::on_start();
    agent = object().get_component<NavMeshAgent>();
    targeting_ = object().get_component<FindTargetAndAttack>();
}

void EnemyPetrolling::on_update() {
    // Once the player is held the targeting decides where to go. Were the patrol to steer too,
    // every frame between the shooting and the chasing distance would send the enemy back to
    // its patrol point, and a chasing enemy would hover at the edge of its range, never firing.
    if (targeting_ && targeting_->target) return;
    Patrolling::on_update();
}

void EnemyPetrolling::move_toward(SceneObject point) {
    if (anim) {
        anim->set_bool("Walk", true);
        anim->set_bool("Shoot", false);
    }
    if (agent) agent->set_destination(point.position());
}

void EnemyPetrolling::idle() {
    if (anim) anim->set_bool("Walk", false);
}

void EnemyPetrolling::StopPetrolling() {
    target = SceneObject();
    if (agent) {
        agent->stop();
        agent->reset_path();
    }
}

MS_REGISTER_TYPE(EnemyPetrolling);

#include "enemies/FindTargetAndAttackCar.h"

#include <glm/geometric.hpp>

#include "enemies/EnemyAICarPetrolling.h"
#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

using namespace platform;

void FindTargetAndAttackCar::describe(Type<FindTargetAndAttackCar>& t) {
    t.inherit<VehicleTargeting>();
}

void FindTargetAndAttackCar::on_start() {
    VehicleTargeting::on_start();
    layer = Layers::mask({"Player"});  // whatever the scene says: vehicles only hunt the player
    patrol_ = object().get_component<EnemyAICarPetrolling>();
}

void FindTargetAndAttackCar::on_update() {
    const SceneObject self = object();
    const Vec3 centre = self.position() + Vec3(0.0f, 0.0f, 0.5f * viewRange.z);
    if (take_first(world().service<Physics>().overlap_box(centre, viewRange, layer, 1)))
        StopPatrollingEvent.raise();
    if (waitCurrent <= 0.0f && target) {
        // A dropped target is taken again by the next frame's search if it is still in the box.
        attack_at(glm::distance(self.position(), target.position()));
        reset_wait();
    }
    if (!target) {
        if (patrol_) patrol_->set_enabled(true);
        set_fire(false);
    } else if (patrol_) {
        patrol_->set_enabled(false);
    }
    count_down_wait();
}

MS_REGISTER_TYPE(FindTargetAndAttackCar);

#include "enemies/FindTargetAndAttack.h"

#include <glm/geometric.hpp>

#include "enemies/weaponControllerAI.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

using namespace platform;

void FindTargetAndAttack::describe(Type<FindTargetAndAttack>& t) {
    t.field("_layer", &FindTargetAndAttack::_layer)
        .field("target", &FindTargetAndAttack::target)
        .field("waitMin", &FindTargetAndAttack::waitMin)
        .field("waitMax", &FindTargetAndAttack::waitMax)
        .field("waitCurrent", &FindTargetAndAttack::waitCurrent)
        .field("DistanceForStartShooting", &FindTargetAndAttack::DistanceForStartShooting)
        .field("DistanceForStopShoot", &FindTargetAndAttack::DistanceForStopShoot)
        .field("_distance", &FindTargetAndAttack::_distance)
        .field("nextframe", &FindTargetAndAttack::nextframe)
        .field("waittime", &FindTargetAndAttack::waittime)
        .op("CheckDistance", &FindTargetAndAttack::CheckDistance)
        .op("Attack", &FindTargetAndAttack::Attack)
        .op("MoveTowardTarget", &FindTargetAndAttack::MoveTowardTarget)
        .op("AttackDelay", &FindTargetAndAttack::AttackDelay)
        .op("ResetWait", &FindTargetAndAttack::ResetWait);
}

void FindTargetAndAttack::on_start() {
    const SceneObject self = object();
    agent = self.get_component<NavMeshAgent>();
    anim = self.get_component<Animator>();
    weapAI = self.get_component<weaponControllerAI>();
}

bool FindTargetAndAttack::search() {
    SceneObject self = object();
    const auto found =
        world().service<Physics>().overlap_sphere(self.position(), kSearchRadius, _layer, 1);
    if (found.empty()) return false;
    target = found.front()->object();
    const Vec3 at = target.position();
    self.look_at({at.x, self.position().y, at.z});  // about the vertical axis only
    // The stored distance belongs to no target yet: without this the enemy would open fire for
    // a frame from the edge of its search range.
    _distance = measure();
    return true;
}

float FindTargetAndAttack::measure() const {
    return glm::distance(object().position(), target.position());
}

void FindTargetAndAttack::face_target() { object().look_at(target.position()); }

void FindTargetAndAttack::set_fire(bool fire) {
    if (weapAI) weapAI->StartFire = fire;
}

void FindTargetAndAttack::start_attack() {
    face_target();
    if (agent) agent->stop();
    if (anim) {
        anim->set_bool("Shoot", true);
        anim->set_bool("Walk", false);
    }
    set_fire(true);
}

void FindTargetAndAttack::chase(bool animate) {
    if (agent) agent->resume();
    set_fire(false);
    if (animate && anim) {
        anim->set_bool("Walk", true);
        anim->set_bool("Shoot", false);
    }
    if (agent) agent->set_destination(target.position());
    face_target();
}

void FindTargetAndAttack::on_update() {
    ++nextframe;
    // A hidden target is gone for this enemy: the player's car, hidden when the robot steps out
    // of it, is never destroyed, and holding it kept the enemy firing at the empty spot (and
    // pitched at it) while the robot stood in front of it.
    if (target && !target.active_in_hierarchy()) target = SceneObject();
    if (!target && !search()) return;
    if (nextframe > waittime) {
        nextframe = 0;
        _distance = measure();
    }
    if (_distance <= DistanceForStartShooting)
        start_attack();
    else if (_distance > DistanceForStopShoot)
        chase(true);
    // Between the two distances the enemy keeps doing what it was doing.
}

void FindTargetAndAttack::CheckDistance() {
    if (target) _distance = measure();
    invoke("CheckDistance", 2.0f);
}

void FindTargetAndAttack::Attack() {
    if (!target) return;
    if (_distance <= DistanceForStartShooting)
        start_attack();
    else if (_distance >= DistanceForStopShoot)
        chase(false);
}

void FindTargetAndAttack::MoveTowardTarget() {
    if (target && agent) agent->set_destination(target.position());
}

void FindTargetAndAttack::AttackDelay() {
    if (waitCurrent > 0.0f) waitCurrent -= world().clock().delta_time();
}

void FindTargetAndAttack::ResetWait() { waitCurrent = world().random().range(waitMin, waitMax); }

MS_REGISTER_TYPE(FindTargetAndAttack);

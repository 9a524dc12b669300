#pragma once
// An enemy on foot: finds the player within 200 units, then either stands and shoots (close
// enough) or walks after it (too far). Between the two distances nothing changes, so the enemy
// does not flicker between shooting and chasing at the edge of its range.
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/LayerMask.h"

class weaponControllerAI;

class FindTargetAndAttack : public platform::Behaviour {
public:
    static constexpr float kSearchRadius = 200.0f;

    platform::LayerMask _layer{0u};  // where the player is looked for
    platform::SceneObject target;   // kept until destroyed
    float waitMin = 0.0f;
    float waitMax = 0.0f;
    float waitCurrent = 0.0f;
    float DistanceForStartShooting = 0.0f;
    float DistanceForStopShoot = 0.0f;
    platform::Handle<platform::NavMeshAgent> agent;
    platform::Handle<platform::Animator> anim;
    platform::Handle<weaponControllerAI> weapAI;
    float _distance = 0.0f;
    int nextframe = 0;
    int waittime = 1;  // frames a measured distance is reused

    /// Measures the distance now and again every 2 s.
    void CheckDistance();
    /// The shoot-or-chase decision on the stored distance (no animator change when chasing).
    void Attack();
    void MoveTowardTarget();
    void AttackDelay();
    void ResetWait();

    void on_start() override;
    void on_update() override;

    static void describe(platform::Type<FindTargetAndAttack>& t);

private:
    bool search();
    float measure() const;
    void start_attack();
    void chase(bool animate);
    void face_target();
    void set_fire(bool fire);
};

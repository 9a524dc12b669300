#pragma once
// Turns an enemy's turret towards what its owner is attacking: the armed vehicle's target when
// IsCar, else the on-foot enemy's. Nothing moves while no target is held.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class FindTargetAndAttack;
class FindTargetAndAttackCar;

class LookAt : public platform::Behaviour {
public:
    bool IsCar = false;
    platform::Handle<FindTargetAndAttack> ParentTrans;
    platform::Handle<FindTargetAndAttackCar> ParentCar;

    void on_update() override;

    static void describe(platform::Type<LookAt>& t);
};

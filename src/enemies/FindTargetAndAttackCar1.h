#pragma once
// The long-range armed vehicle: takes the player from 1,000 units and fires at each attack tick
// while it holds a target. No patrol to stop, no event.
#include "enemies/VehicleTargeting.h"

class FindTargetAndAttackCar1 : public VehicleTargeting {
public:
    static constexpr float kSearchRadius = 1000.0f;

    platform::LayerMask _layer{0u};  // the mask it searches with

    void on_update() override;

    static void describe(platform::Type<FindTargetAndAttackCar1>& t);

private:
    // Compared at each attack tick but never measured, so with distances of 0 or more in the
    // scene the vehicle fires whenever it holds a target.
    float distance_ = 0.0f;
};

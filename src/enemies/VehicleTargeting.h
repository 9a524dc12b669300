#pragma once
// What the two armed-vehicle targeting behaviours share: the held target, the random attack
// interval and the shooting distances. Each decides for itself how it looks for the player.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/LayerMask.h"

namespace platform {
class Collider;
}
class weaponControllerAI;

class VehicleTargeting : public platform::Behaviour {
public:
    platform::LayerMask layer{0u};
    platform::SceneObject target;
    platform::Vec3 viewRange{0.0f};  // half-size of the detection box on each world axis
    float waitMin = 0.0f;
    float waitMax = 0.0f;
    float waitCurrent = 0.0f;
    float DistanceToResetTarget = 0.0f;
    float DistanceForShooting = 0.0f;
    platform::Handle<weaponControllerAI> weapAI;
    // Scene data kept with the vehicle; no step reads them.
    float shootingdamage = 0.0f;
    float punchDamage = 0.0f;

    void on_start() override;

    static void describe(platform::Type<VehicleTargeting>& t);

protected:
    /// Takes the first collider's object as the target and faces it; false when none.
    bool take_first(const std::vector<platform::Collider*>& found);
    void face_target();
    void set_fire(bool fire);
    /// An attack tick at `distance` from the target: faces it and fires when within both
    /// DistanceToResetTarget and DistanceForShooting, else drops the target and stops firing.
    void attack_at(float distance);
    void reset_wait();
    void count_down_wait();
};

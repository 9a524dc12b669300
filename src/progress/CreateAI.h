#pragma once
// The traffic spawner on the player's cameras: keeps the streets around its camera filled with
// pedestrians and traffic vehicles drawn from pools of copies of the traffic manager's
// templates, within the manager's limits. Disabling it (its camera hidden, or the level won)
// clears what it spawned; enabling it builds the pools anew. docs/traffic.md has the whole story.
#include <vector>

#include "enemies/AIContoller.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/LayerMask.h"

class CreateAI : public platform::Behaviour {
public:
    using SceneObject = platform::SceneObject;

    /// The last spawner that started.
    static inline platform::Handle<CreateAI> Instance;

    bool createHumans = true;
    bool createVehicles = false;
    int HumanpoolAmount = 0;
    int poolAmount = 0;
    float EnemyInstantiateTime = 1.0f;  // seconds between pedestrian spawns
    float InstantiateTime = 1.0f;       // seconds between vehicle passes
    float humanTimer = 0.0f;            // seconds left
    float vehicleTimer = 0.0f;
    float humanInstantiateRaduis = 200.0f;
    float vehicleInstantiateRaduis = 70.0f;
    platform::LayerMask nodeMask;
    std::vector<SceneObject> HumansPool;
    std::vector<SceneObject> VehiclePool;
    int lastrandval = 0;
    platform::Handle<AIContoller> AICScript;
    float vehicleChaseTimer = 0.0f;

    void on_create() override;
    void on_enable() override;
    void on_start() override;
    void on_update() override;
    void on_disable() override;

    /// Whole number from min to max - 1, drawn again once when it repeats the last one.
    int UniqueRandom(int min, int max);
    /// One pedestrian attempt: a mesh point near the spawner, the limit, a pooled copy.
    void SpawnHuman();
    /// One vehicle at the path node `node` (its object), if it is clear and the limit allows.
    void SpawnVehicle(SceneObject node);

    static void describe(platform::Type<CreateAI>& t);

private:
    /// The traffic manager, taken the first time it is needed and found.
    AIContoller* manager();
    void build_pools();
    void build_vehicle_pool(AIContoller& m);
    void build_human_pool(AIContoller& m);
    void vehicle_pass();
    /// Makes `piece` count as live traffic of `counter` until it goes, and keeps it near us.
    void hand_out(SceneObject piece, int AIContoller::*counter);

    bool pools_due_ = false;  // enabled before the manager could be found
    bool warned_human_pool_ = false;
    bool warned_vehicle_pool_ = false;
    bool warned_despawn_ = false;
};

#include "progress/CreateAI.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"
#include "platform/traffic/Node.h"
#include "platform/traffic/TrafficDespawn.h"
#include "platform/traffic/TrafficDriver.h"

using namespace platform;

namespace {

// Path nodes are looked for within this of the spawner, and only those beyond the inner one get
// a vehicle, so traffic never appears under the camera.
constexpr float kNodeSearchRadius = 100.0f;
constexpr float kNodeInnerRadius = 20.0f;
// A pedestrian's spot is the navmesh point nearest to the random point, within this.
constexpr float kMeshSearchDistance = 100.0f;
constexpr float kVehicleLift = 0.5f;

void face(SceneObject vehicle, SceneObject node) {
    if (!node) return;
    Vec3 d = node.position() - vehicle.position();
    d.y = 0.0f;
    if (d.x * d.x + d.z * d.z > 1e-8f) vehicle.set_rotation(quat_look_rotation(glm::normalize(d)));
}

/// Destroys what an old pool still holds hidden: a pool built anew would otherwise leave them in
/// the scene for good, one set more each time the camera comes back.
void drop_hidden(World& world, std::vector<SceneObject>& pool) {
    for (SceneObject e : pool)
        if (e && !e.active_self()) world.destroy(e);
    pool.clear();
}

}  // namespace

MS_REGISTER_TYPE(CreateAI);

void CreateAI::describe(Type<CreateAI>& t) {
    t.static_field("Instance", &CreateAI::Instance)
        .field("createHumans", &CreateAI::createHumans)
        .field("createVehicles", &CreateAI::createVehicles)
        .field("HumanpoolAmount", &CreateAI::HumanpoolAmount)
        .field("poolAmount", &CreateAI::poolAmount)
        .field("EnemyInstantiateTime", &CreateAI::EnemyInstantiateTime)
        .field("InstantiateTime", &CreateAI::InstantiateTime)
        .field("humanTimer", &CreateAI::humanTimer)
        .field("vehicleTimer", &CreateAI::vehicleTimer)
        .field("humanInstantiateRaduis", &CreateAI::humanInstantiateRaduis)
        .field("vehicleInstantiateRaduis", &CreateAI::vehicleInstantiateRaduis)
        .field("nodeMask", &CreateAI::nodeMask)
        .field("HumansPool", &CreateAI::HumansPool)
        .field("VehiclePool", &CreateAI::VehiclePool)
        .field("lastrandval", &CreateAI::lastrandval)
        .field("AICScript", &CreateAI::AICScript)
        .field("vehicleChaseTimer", &CreateAI::vehicleChaseTimer)
        .op("SpawnHuman", &CreateAI::SpawnHuman)
        .op("SpawnVehicle", &CreateAI::SpawnVehicle);
}

AIContoller* CreateAI::manager() {
    // The manager sits on the AI root, which is hidden until play starts, while the spawner on
    // the robot's camera is enabled from the load: so it is taken when first needed, not when
    // the spawner is created.
    if (!AICScript) AICScript = AIContoller::manager;
    return AICScript.get();
}

void CreateAI::on_create() {
    vehicleChaseTimer = 0.0f;
    manager();
}

void CreateAI::on_enable() {
    if (manager())
        build_pools();
    else
        pools_due_ = true;
}

void CreateAI::on_start() { Instance = this; }

void CreateAI::build_pools() {
    pools_due_ = false;
    AIContoller& m = *manager();
    if (createVehicles) build_vehicle_pool(m);
    if (createHumans) build_human_pool(m);
}

void CreateAI::build_vehicle_pool(AIContoller& m) {
    drop_hidden(world(), VehiclePool);
    int count = poolAmount;
    const int templates = static_cast<int>(m.vehiclesPrefabs.size());
    if (count > templates) {
        // Each pool slot copies the template of its own index.
        if (!warned_vehicle_pool_)
            log_warning("CreateAI on '", object().path(), "': poolAmount ", poolAmount,
                        " is more than the traffic manager's ", templates,
                        " vehiclesPrefabs; the vehicle pool holds ", templates);
        warned_vehicle_pool_ = true;
        count = templates;
    }
    const Vec3 at = object().position();
    for (int i = 0; i < count; ++i) {
        SceneObject copy;
        if (!m.vehiclesPrefabs[i].empty()) copy = spawn(m.vehiclesPrefabs[i].name, at, quat_identity());
        copy.set_active(false);
        VehiclePool.push_back(copy);
    }
    createVehicles = true;
}

void CreateAI::build_human_pool(AIContoller& m) {
    drop_hidden(world(), HumansPool);
    int count = HumanpoolAmount;
    const int templates = static_cast<int>(m.humansPrefabs.size());
    if (count > templates) {
        // A destroyed entry is replaced by the template of its own slot, so a slot past the
        // templates would have none.
        if (!warned_human_pool_)
            log_warning("CreateAI on '", object().path(), "': HumanpoolAmount ", HumanpoolAmount,
                        " is more than the traffic manager's ", templates,
                        " humansPrefabs; the pedestrian pool holds ", templates);
        warned_human_pool_ = true;
        count = templates;
    }
    const Vec3 at = object().position();
    for (int i = 0; i < count; ++i) {
        const int pick = UniqueRandom(0, templates);
        SceneObject copy;
        if (!m.humansPrefabs[pick].empty()) copy = spawn(m.humansPrefabs[pick].name, at, quat_identity());
        copy.set_active(false);
        HumansPool.push_back(copy);
    }
    createHumans = true;
}

int CreateAI::UniqueRandom(int min, int max) {
    Random& r = world().random();
    int v = r.range(min, max);
    if (v == lastrandval) v = r.range(min, max);
    lastrandval = v;
    return v;
}

void CreateAI::on_update() {
    if (pools_due_ && manager()) build_pools();
    const float dt = world().clock().delta_time();
    AIContoller* m = manager();
    if (createHumans && m && !m->humansPrefabs.empty()) {
        if (humanTimer != 0.0f) {
            humanTimer = std::max(0.0f, humanTimer - dt);
        } else {
            SpawnHuman();
            humanTimer = EnemyInstantiateTime;
        }
    }
    if (createVehicles) {
        if (vehicleTimer != 0.0f)
            vehicleTimer = std::max(0.0f, vehicleTimer - dt);
        else
            vehicle_pass();
    }
}

void CreateAI::vehicle_pass() {
    const Vec3 at = object().position();
    const std::vector<Collider*> found =
        world().service<Physics>().overlap_sphere(at, kNodeSearchRadius, nodeMask);
    for (Collider* c : found) {
        Node* node = c->object().get_component_in_parent<Node>();
        if (!node) continue;
        const float d = glm::distance(node->object().position(), at);
        // The node itself must lie in the band, not just touch it with its collider.
        if (d <= kNodeInnerRadius || d > kNodeSearchRadius) continue;
        AIContoller* m = manager();
        if (!m || m->vehiclesPrefabs.empty()) break;
        SpawnVehicle(node->object());
        vehicleTimer = InstantiateTime;
    }
}

void CreateAI::hand_out(SceneObject piece, int AIContoller::*counter) {
    auto* despawn = piece.get_component<TrafficDespawn>();
    if (!despawn) {
        if (!warned_despawn_)
            log_warning("CreateAI on '", object().path(), "': '", piece.name(),
                        "' has no TrafficDespawn, so it never lowers the traffic manager's live "
                        "count; give its template one");
        warned_despawn_ = true;
        return;
    }
    despawn->watch = object();
    despawn->on_despawn = [m = Handle<AIContoller>(manager()), counter] {
        if (AIContoller* a = m.get()) a->*counter = std::max(0, a->*counter - 1);
    };
}

void CreateAI::SpawnHuman() {
    AIContoller* m = manager();
    if (!m) return;
    Random& r = world().random();
    Vec3 p;
    do {
        p = Vec3(r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f));
    } while (glm::dot(p, p) > 1.0f);
    p = object().position() + p * humanInstantiateRaduis;
    // The limit before the mesh: both only refuse, and the limit costs nothing to ask while
    // the mesh search is the dearest part of an attempt.
    if (m->currentHumans >= m->maxHumans) return;
    Vec3 spot;
    if (!world().service<Navigation>().sample_position(p, kMeshSearchDistance,
                                                       Navigation::kWalkableMask, spot))
        return;
    ++m->currentHumans;  // before the pool is searched: a full pool keeps it raised
    SceneObject taken;
    for (size_t i = 0; i < HumansPool.size() && !taken; ++i) {
        SceneObject& e = HumansPool[i];
        if (!e) {
            if (i < m->humansPrefabs.size() && !m->humansPrefabs[i].empty()) {
                e = spawn(m->humansPrefabs[i].name, spot, quat_identity());
                e.set_active(false);
            }
            taken = e;
        } else if (!e.active_self()) {
            taken = e;
        }
    }
    if (!taken) return;
    taken.set_position_and_rotation(spot, quat_identity());
    hand_out(taken, &AIContoller::currentHumans);
    taken.set_active(true);
}

void CreateAI::SpawnVehicle(SceneObject node_object) {
    AIContoller* m = manager();
    Node* node = node_object.get_component<Node>();
    if (!m || !node || m->vehiclesPrefabs.empty()) return;
    Random& r = world().random();
    const int pick = r.range(0, static_cast<int>(m->vehiclesPrefabs.size()));
    if (m->vehiclesPrefabs[pick].empty()) return;
    // Cheap refusals first: the clear test is a physics query.
    if (m->currentVehicles >= m->maxVehicles) return;
    Physics& physics = world().service<Physics>();
    const Vec3 at = node_object.position();
    for (Collider* c : physics.overlap_sphere(at, vehicleInstantiateRaduis))
        if (c->object().compare_tag("Vehicle")) return;
    RaycastHit hit;
    if (!physics.raycast(at, Vec3(0.0f, -1.0f, 0.0f), Physics::kInfinity,
                         Physics::kDefaultRaycastLayers, hit, QueryTriggers::Ignore))
        return;
    ++m->currentVehicles;
    SceneObject v;
    for (SceneObject e : VehiclePool)
        if (e && !e.active_self()) {
            v = e;
            break;
        }
    if (!v) return;
    v.set_position_and_rotation(hit.point + Vec3(0.0f, kVehicleLift, 0.0f), quat_identity());
    hand_out(v, &AIContoller::currentVehicles);
    v.set_active(true);
    v.set_name("AIVehicle");

    auto* driver = v.get_component<TrafficDriver>();
    if (!driver) return;
    const float w = node->widthDistance;
    auto random_shift = [&] { v.translate(v.right() * (r.range(-w, w) * 0.5f)); };
    if (driver->status == DriverStatus::ChasePlayer) {
        face(v, node->nextNode);
        driver->currentNode = node_object;
        driver->nextNode = object();
        random_shift();
    } else if (node->mode == Node::kTwoWay) {
        driver->randomWay = r.range(1, 3);
        if (driver->randomWay == 1) {
            driver->direction = TravelDirection::Left;
            driver->state = TrafficDriver::kNextPoint;
            face(v, node->previousNode);
            driver->nextNode = node->nextNode;
        } else {
            driver->direction = TravelDirection::Right;
            driver->state = TrafficDriver::kPreviousPoint;
            face(v, node->nextNode);
            driver->nextNode = node->previousNode;
        }
        driver->currentNode = node_object;
        v.translate(v.right() * w);
    } else {
        driver->direction = TravelDirection::Right;
        driver->state = TrafficDriver::kPreviousPoint;
        face(v, node->nextNode);
        driver->currentNode = node_object;
        driver->nextNode = node->nextNode;
        random_shift();
    }
}

void CreateAI::on_disable() {
    pools_due_ = false;
    // Pedestrians carry their minimap marker, which goes with them.
    for (SceneObject e : HumansPool)
        if (e && e.active_in_hierarchy()) world().destroy(e);
    for (SceneObject e : VehiclePool)
        if (e && e.active_in_hierarchy()) world().destroy(e);
}

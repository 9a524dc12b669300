// b. falling spheres: a static box floor with its top at y = 0 and dynamic spheres (radius 0.5,
// mass 1) in a grid of layers × side × side, 1.2 apart, the first layer at y = 5, each moved
// up to ±0.1 sideways by a seeded jitter. Every step from the first is timed: the fall, the
// landing, the pile settling and falling asleep.
//
// The same world is then stepped by Bullet alone, built the way the physics service builds it
// (src/platform/physics/PhysicsBackend.cpp): a btDbvtBroadphase, the sequential impulse solver,
// the default collision configuration, gravity (0, -9.81, 0), AABBs updated only for what is
// active, one btSphereShape per body (default margin) and one btBoxShape floor, mass 1 with the
// sphere's inertia, sleeping thresholds 0.1 m/s and 0.1 rad/s, the angular damping the
// Rigidbody's default angular_drag 0.05 turns into at 0.02 s steps, no linear damping, the
// floor a static object marked asleep, the broadphase tree rebuilt top-down after a load of
// 1,024 or more objects, and one stepSimulation(0.02, 0, 0.02) per step.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "workloads.h"

namespace workloads {

namespace {

using namespace platform;

constexpr float kRadius = 0.5f;
constexpr float kMass = 1.0f;
constexpr float kSpacing = 1.2f;
constexpr float kFirstLayerY = 5.0f;
constexpr float kJitter = 0.1f;
constexpr float kAngularDrag = 0.05f;  // Rigidbody's default
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

struct Drop {
    std::vector<Vec3> positions;
    float floor_half = 0.0f;  // floor half size across; its top is at y = 0
};

Drop make_drop(int side, int layers) {
    Drop d;
    Random rng(42);
    const float half_grid = 0.5f * kSpacing * static_cast<float>(side - 1);
    for (int k = 0; k < layers; ++k)
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j) {
                const float x =
                    static_cast<float>(i) * kSpacing - half_grid + rng.range(-kJitter, kJitter);
                const float z =
                    static_cast<float>(j) * kSpacing - half_grid + rng.range(-kJitter, kJitter);
                d.positions.emplace_back(x, kFirstLayerY + static_cast<float>(k) * kSpacing, z);
            }
    // The pile spreads and rolling spheres slow down only by their angular drag: the floor is
    // wide enough that none rolls off it within the measured steps.
    d.floor_half = 500.0f;
    return d;
}

struct Outcome {
    std::vector<double> step_ms;
    int awake = 0;
    double mean_y = 0.0;
};

Outcome run_engine(const Drop& d, int steps) {
    World world(1);
    SceneObject floor = world.create_object("Floor");
    floor.set_position(Vec3(0.0f, -0.5f, 0.0f));
    floor.add_component<BoxCollider>()->size = Vec3(2.0f * d.floor_half, 1.0f, 2.0f * d.floor_half);
    std::vector<Rigidbody*> bodies;
    bodies.reserve(d.positions.size());
    for (const Vec3& p : d.positions) {
        SceneObject o = world.create_object("Ball");
        o.set_position(p);
        o.add_component<SphereCollider>()->radius = kRadius;
        Rigidbody* rb = o.add_component<Rigidbody>();
        rb->mass = kMass;
        bodies.push_back(rb);
    }
    // Setup, not timed: the frame that starts the components (no physics step at dt 0) and the
    // service putting every body into Bullet.
    world.step(0.0f);
    world.service<Physics>().sync_transforms();

    Outcome out;
    out.step_ms.reserve(steps);
    for (int s = 0; s < steps; ++s) {
        const auto t0 = SteadyClock::now();
        world.step(kFrame_s);
        out.step_ms.push_back(seconds_since(t0) * 1e3);
    }
    for (Rigidbody* rb : bodies) {
        out.awake += rb->is_sleeping() ? 0 : 1;
        out.mean_y += rb->object().position().y;
    }
    out.mean_y /= static_cast<double>(bodies.size());
    return out;
}

/// The physics service's damping at a fixed step: drag × dt of the velocity lost per step.
float bullet_damping(float drag, float dt) {
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    return keep <= 0.0f ? 1.0f : 1.0f - std::pow(keep, 1.0f / dt);
}

struct BulletAlone {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::unique_ptr<btBoxShape> floor_shape;
    btCollisionObject floor;
    std::vector<std::unique_ptr<btSphereShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit BulletAlone(const Drop& d) {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world.setForceUpdateAllAabbs(false);
        floor_shape = std::make_unique<btBoxShape>(btVector3(d.floor_half, 0.5f, d.floor_half));
        floor.setCollisionShape(floor_shape.get());
        floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        floor.setActivationState(ISLAND_SLEEPING);
        floor.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.5f, 0.0f)));
        world.addCollisionObject(&floor, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        const float angular = bullet_damping(kAngularDrag, kFrame_s);
        for (const Vec3& p : d.positions) {
            shapes.push_back(std::make_unique<btSphereShape>(kRadius));
            btVector3 inertia(0.0f, 0.0f, 0.0f);
            shapes.back()->calculateLocalInertia(kMass, inertia);
            motions.push_back(std::make_unique<btDefaultMotionState>(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z))));
            btRigidBody::btRigidBodyConstructionInfo info(kMass, motions.back().get(),
                                                          shapes.back().get(), inertia);
            info.m_linearSleepingThreshold = kSleepLinear;
            info.m_angularSleepingThreshold = kSleepAngular;
            info.m_linearDamping = 0.0f;
            info.m_angularDamping = angular;
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get(), btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter);
        }
        if (bodies.size() + 1 >= 1024) broadphase.optimize();
    }
    ~BulletAlone() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&floor);
    }
};

Outcome run_bullet(const Drop& d, int steps) {
    BulletAlone b(d);
    Outcome out;
    out.step_ms.reserve(steps);
    for (int s = 0; s < steps; ++s) {
        const auto t0 = SteadyClock::now();
        b.world.stepSimulation(kFrame_s, 0, kFrame_s);
        out.step_ms.push_back(seconds_since(t0) * 1e3);
    }
    for (auto& body : b.bodies) {
        out.awake += body->isActive() ? 1 : 0;
        out.mean_y += body->getCenterOfMassPosition().y();
    }
    out.mean_y /= static_cast<double>(b.bodies.size());
    return out;
}

Figures run_falling(int side, int layers, int steps) {
    const Drop d = make_drop(side, layers);
    // Alternate which side goes first, so neither always runs on a warmer machine.
    static int runs = 0;
    const bool engine_first = runs++ % 2 == 0;
    Outcome e, b;
    if (engine_first) {
        e = run_engine(d, steps);
        b = run_bullet(d, steps);
    } else {
        b = run_bullet(d, steps);
        e = run_engine(d, steps);
    }
    const Spread se = spread_of(e.step_ms);
    const Spread sb = spread_of(b.step_ms);
    Figures f;
    f.add("engine_mean_ms", se.mean);
    f.add("engine_median_ms", se.median);
    f.add("engine_max_ms", se.max);
    f.add("bullet_mean_ms", sb.mean);
    f.add("bullet_median_ms", sb.median);
    f.add("bullet_max_ms", sb.max);
    f.add("ratio_mean", se.mean / sb.mean);
    f.add("ratio_median", se.median / sb.median);
    // Both sides must have simulated the same thing.
    f.add("engine_awake_at_end", e.awake);
    f.add("bullet_awake_at_end", b.awake);
    f.add("engine_mean_y_at_end", e.mean_y);
    f.add("bullet_mean_y_at_end", b.mean_y);
    f.add("mean_y_difference", std::abs(e.mean_y - b.mean_y));
    return f;
}

}  // namespace

void add_falling_cases(const Options& o, std::vector<Case>& out) {
    // (side, layers): the grids of 10 layers, and the single flat layers.
    std::vector<std::pair<int, int>> shapes;
    if (o.sizes.empty()) {
        if (o.layers == 0 || o.layers == 10) shapes.insert(shapes.end(), {{10, 10}, {32, 10}});
        if (o.layers == 0 || o.layers == 1) shapes.insert(shapes.end(), {{32, 1}, {100, 1}});
        if (o.layers != 0 && o.layers != 10 && o.layers != 1)
            shapes.insert(shapes.end(), {{10, o.layers}, {32, o.layers}});
    } else {
        for (int side : o.sizes) {
            if (side <= 0) continue;
            if (o.layers == 0) {
                shapes.emplace_back(side, 10);
                shapes.emplace_back(side, 1);
            } else {
                shapes.emplace_back(side, o.layers);
            }
        }
    }
    if (o.quick && !shapes.empty()) shapes = {shapes.front()};
    const int steps = o.frames ? o.frames : o.quick ? 20 : 500;
    for (const auto& [side, layers] : shapes) {
        Case c;
        c.workload = "b";
        c.name = "falling_spheres";
        c.size = {{"side", side},
                  {"layers", layers},
                  {"spheres", side * side * layers},
                  {"steps", steps}};
        c.goals = {{"ratio_mean", 1.3}};
        // Both sides simulated the same drop: the spheres came down, and by as much.
        const double top = kFirstLayerY + kSpacing * (layers - 1);
        c.checks = {{"mean_y_difference", 0.0, 0.5}, {"engine_mean_y_at_end", 0.0, top}};
        c.run = [side, layers, steps] { return run_falling(side, layers, steps); };
        out.push_back(std::move(c));
    }
}

}  // namespace workloads

// Physics through the engine against Bullet alone, and overlap-sphere queries at two scales.
//
// step/<regime>/<bodies>: one engine frame (World::step(0.02): one physics step, write-back,
//   contacts) and one stepSimulation(0.02, 0) of a Bullet world built the same way (same shapes,
//   sleeping thresholds, AABB policy, motion states), timed alternately in the same loop.
//   Counters: engine_us and bullet_us per step, ratio = engine / bullet.
//   falling: spheres in the air over a floor, reset before they land (all awake, no contacts);
//   landing: the same spheres dropped onto the floor and timed until they rest (contacts, solver);
//   resting: spheres lying on the floor long enough to sleep.
// overlap/<colliders>: overlap_sphere of radius 200 among static sphere colliders spread over a
//   square at one density (10,000 over 2,000 x 2,000; 40,000 over 4,000 x 4,000), centres drawn
//   away from the edges; found = colliders returned per query (about 314 at this density).
// overlap_warm/<colliders>: the same, cycling through 4 fixed centres (the colliders stay in
//   cache): what is left is the work itself, which must not grow with the colliders outside.
// overlap_masked/<colliders>: the same with every other collider on a layer the mask leaves out.
// pose_pass/<colliders>: the pass over every collider's object (pose and layer) that the first
//   query after each step pays (the step itself pays the same scan).
// sync_transforms/<colliders>: every field of everything, what Physics::sync_transforms costs.
// layer_filter/enemies:<n>/near:<pct>/moving:<0|1>: n capsule colliders on "Enemy" (no bodies)
//   over 2,000 x 2,000 (the density of the game's 10,000), four capsules on "Player" beside the
//   square; every enemy runs overlap_sphere r = 200 on the Player layer once per frame. near: the
//   percentage of enemies placed within reach of a Player collider (the rest find nothing).
//   moving 1: code moves every enemy a little each frame (navigation agents), then the physics
//   step runs, then the queries. us_per_query = the frame's queries / n, timed around them (the
//   first query of a frame also brings the moved enemies up to date).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kStep = 0.02f;
constexpr float kSpacing = 2.0f;
constexpr float kDropHeight = 30.0f;

Vec3 grid_position(int i, int n, float y) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    const float half = side * kSpacing * 0.5f;
    return {(i % side) * kSpacing - half, y, (i / side) * kSpacing - half};
}

float floor_half_size(int n) {
    return std::ceil(std::sqrt(static_cast<float>(n))) * kSpacing * 0.5f + 10.0f;
}

/// The engine side: a world with a floor and n sphere bodies.
struct EngineScene {
    explicit EngineScene(int n, float y) : world(1) {
        SceneObject f = world.create_object("Floor");
        f.set_position(Vec3(0.0f, -0.5f, 0.0f));
        const float h = floor_half_size(n);
        f.add_component<BoxCollider>()->size = Vec3(2.0f * h, 1.0f, 2.0f * h);
        for (int i = 0; i < n; ++i) {
            SceneObject o = world.create_object("Ball");
            o.set_position(grid_position(i, n, y));
            o.add_component<SphereCollider>()->radius = 0.5f;
            bodies.push_back(o.add_component<Rigidbody>());
        }
        world.service<Physics>().sync_transforms();
    }
    void reset(float y) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->object().set_position(
                grid_position(static_cast<int>(i), static_cast<int>(bodies.size()), y));
            bodies[i]->set_velocity(Vec3(0.0f));
        }
    }
    void step() { world.step(kStep); }
    World world;
    std::vector<Rigidbody*> bodies;
};

/// The same scene in Bullet alone.
struct BulletScene {
    BulletScene(int n, float y)
        : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config), ball(0.5f) {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world.setForceUpdateAllAabbs(false);
        const float h = floor_half_size(n);
        floor_shape = std::make_unique<btBoxShape>(btVector3(h, 0.5f, h));
        floor_body = std::make_unique<btCollisionObject>();
        floor_body->setCollisionShape(floor_shape.get());
        floor_body->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        floor_body->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(floor_body.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        btVector3 inertia;
        ball.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < n; ++i) {
            const Vec3 p = grid_position(i, n, y);
            motions.push_back(std::make_unique<btDefaultMotionState>(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z))));
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, motions.back().get(), &ball,
                                                          inertia);
            info.m_linearSleepingThreshold = 0.1f;
            info.m_angularSleepingThreshold = 0.1f;
            info.m_angularDamping = 1.0f - std::pow(1.0f - 0.05f * kStep, 1.0f / kStep);
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get(), btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter);
        }
    }
    ~BulletScene() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(floor_body.get());
    }
    void reset(float y) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            const Vec3 p = grid_position(static_cast<int>(i), static_cast<int>(bodies.size()), y);
            const btTransform t(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
            bodies[i]->setCenterOfMassTransform(t);
            motions[i]->setWorldTransform(t);
            bodies[i]->setLinearVelocity(btVector3(0, 0, 0));
            bodies[i]->setAngularVelocity(btVector3(0, 0, 0));
            bodies[i]->activate(true);
        }
    }
    void step() { world.stepSimulation(kStep, 0, kStep); }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btSphereShape ball;
    std::unique_ptr<btBoxShape> floor_shape;
    std::unique_ptr<btCollisionObject> floor_body;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

enum Regime { kFalling = 0, kLanding = 1, kResting = 2 };

void BM_Step(benchmark::State& state) {
    Log::set_stderr(false);
    const int n = static_cast<int>(state.range(0));
    const auto regime = static_cast<Regime>(state.range(1));
    const float start_y = regime == kResting ? 0.5f : kDropHeight;
    EngineScene engine(n, start_y);
    BulletScene bullet(n, start_y);
    if (regime == kResting)
        for (int i = 0; i < 200; ++i) engine.step(), bullet.step();  // settle and fall asleep
    // Falling: reset before they reach the floor (30 m takes ~2.4 s = 120 steps).
    // Landing: drop from 2 m and time the 60 steps of impact and settling.
    const float drop_y = regime == kLanding ? 2.5f : kDropHeight;
    const int cycle = regime == kLanding ? 60 : 100;
    if (regime != kResting) engine.reset(drop_y), bullet.reset(drop_y);
    engine.step(), bullet.step();  // the teleport is not a step to time
    double engine_s = 0.0, bullet_s = 0.0;
    int64_t steps = 0;
    int since_reset = 0;
    for (auto _ : state) {
        if (regime != kResting && ++since_reset == cycle) {
            since_reset = 0;
            engine.reset(drop_y);
            bullet.reset(drop_y);
            engine.step();
            bullet.step();
        }
        auto t0 = Clock::now();
        engine.step();
        auto t1 = Clock::now();
        bullet.step();
        auto t2 = Clock::now();
        engine_s += std::chrono::duration<double>(t1 - t0).count();
        bullet_s += std::chrono::duration<double>(t2 - t1).count();
        ++steps;
    }
    state.counters["engine_us"] = engine_s / steps * 1e6;
    state.counters["bullet_us"] = bullet_s / steps * 1e6;
    state.counters["ratio"] = engine_s / bullet_s;
}

/// Static sphere colliders over a square of `side` at 10,000 per 2,000 x 2,000.
struct Field {
    explicit Field(int n, bool two_layers = false) : world(1) {
        side = 2000.0f * std::sqrt(n / 10000.0f);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> at(0.0f, side);
        for (int i = 0; i < n; ++i) {
            SceneObject o = world.create_object("Prop");
            o.set_position(Vec3(at(rng), 0.0f, at(rng)));
            if (two_layers && i % 2) o.set_layer(9);
            o.add_component<SphereCollider>()->radius = 1.0f;
        }
        physics().sync_transforms();
    }
    Physics& physics() { return world.service<Physics>(); }
    World world;
    float side = 0.0f;
};

/// Queries at random centres (`spots` 0), or cycling through a few fixed ones, as enemies
/// searching around the same places frame after frame do (their colliders stay in cache).
void run_overlaps(benchmark::State& state, Field& field, uint32_t mask, int spots = 0) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> at(200.0f, field.side - 200.0f);
    std::vector<Vec3> fixed;
    for (int i = 0; i < spots; ++i) fixed.emplace_back(at(rng), 0.0f, at(rng));
    size_t found = 0;
    int64_t queries = 0;
    for (auto _ : state) {
        const Vec3 c = spots ? fixed[queries % spots] : Vec3(at(rng), 0.0f, at(rng));
        auto hits = field.physics().overlap_sphere(c, 200.0f, mask);
        found += hits.size();
        ++queries;
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(queries);
}

void BM_Overlap(benchmark::State& state) {
    Log::set_stderr(false);
    Field field(static_cast<int>(state.range(0)));
    run_overlaps(state, field, Layers::kAll);
}

void BM_OverlapWarm(benchmark::State& state) {
    Log::set_stderr(false);
    Field field(static_cast<int>(state.range(0)));
    run_overlaps(state, field, Layers::kAll, 4);
}

void BM_OverlapMasked(benchmark::State& state) {
    Log::set_stderr(false);
    Field field(static_cast<int>(state.range(0)), true);
    run_overlaps(state, field, ~(1u << 9));
}

void BM_PosePass(benchmark::State& state) {
    Log::set_stderr(false);
    Field field(static_cast<int>(state.range(0)));
    auto& backend = platform::physics_detail::backend_of(field.physics());
    for (auto _ : state) backend.sync(physics_detail::PhysicsBackend::SyncLevel::Poses);
}

void BM_SyncTransforms(benchmark::State& state) {
    Log::set_stderr(false);
    Field field(static_cast<int>(state.range(0)));
    for (auto _ : state) field.physics().sync_transforms();
}

void BM_LayerFilter(benchmark::State& state) {
    Log::set_stderr(false);
    const int n = static_cast<int>(state.range(0));
    const int near_pct = static_cast<int>(state.range(1));
    const bool moving = state.range(2) != 0;
    const int enemy = Layers::by_name("Enemy");
    const int player = Layers::by_name("Player");
    World world(1);
    std::mt19937 rng(3);
    const float side = 2000.0f * std::sqrt(n / 10000.0f);
    std::uniform_real_distribution<float> at(0.0f, side);
    std::vector<Vec3> players;
    for (int i = 0; i < 4; ++i) {
        const Vec3 p(side + 600.0f, 1.0f, side * (0.2f + 0.2f * i));
        players.push_back(p);
        SceneObject o = world.create_object("Player");
        o.set_layer(player);
        o.set_position(p);
        o.add_component<CapsuleCollider>();
    }
    std::uniform_real_distribution<float> around(-120.0f, 120.0f);
    std::vector<SceneObject> enemies;
    for (int i = 0; i < n; ++i) {
        SceneObject o = world.create_object("Enemy");
        o.set_layer(enemy);
        const bool near = i % 100 < near_pct;
        o.set_position(near ? players[i % 4] + Vec3(around(rng), 0.0f, around(rng))
                            : Vec3(at(rng), 1.0f, at(rng)));
        o.add_component<CapsuleCollider>();
        enemies.push_back(o);
    }
    Physics& physics = world.service<Physics>();
    physics.sync_transforms();
    const uint32_t mask = 1u << player;
    double query_s = 0.0;
    int64_t queries = 0, found = 0, frame = 0;
    for (auto _ : state) {
        if (moving) {
            const float dx = (frame++ % 2 ? 0.1f : -0.1f);
            for (SceneObject o : enemies) o.set_position(o.position() + Vec3(dx, 0.0f, 0.0f));
        }
        world.step(kStep);
        const auto t0 = Clock::now();
        for (SceneObject o : enemies) {
            found +=
                static_cast<int64_t>(physics.overlap_sphere(o.position(), 200.0f, mask).size());
            ++queries;
        }
        query_s += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    state.counters["us_per_query"] = query_s / static_cast<double>(queries) * 1e6;
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(queries);
}

}  // namespace

BENCHMARK(BM_Step)
    ->Name("step")
    ->ArgNames({"bodies", "regime"})
    ->ArgsProduct({{1000, 10000}, {kFalling, kLanding, kResting}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Overlap)->Name("overlap")->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlapWarm)
    ->Name("overlap_warm")
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlapMasked)
    ->Name("overlap_masked")
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PosePass)->Name("pose_pass")->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SyncTransforms)
    ->Name("sync_transforms")
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_LayerFilter)
    ->Name("layer_filter")
    ->ArgNames({"enemies", "near", "moving"})
    ->ArgsProduct({{100, 1000, 10000}, {0, 10}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

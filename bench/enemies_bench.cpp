// Enemies on foot looking for the player: N of them (100 / 1,000 / 10,000) spread uniformly over
// 2,000 x 2,000 on the layer "Enemy", each with its collider, animator, targeting behaviour and
// weapon driver with one gun, as the level places them.
//
// search/<enemies>: the player stands outside every enemy's 200-unit sight; every enemy runs its
//   overlap sphere on the "Player" layer each frame and finds nothing. The goal is linear growth
//   and at most 2 µs per enemy-frame at 10,000: the enemies' own colliders around each query
//   must cost nothing, so layers are told apart inside the query structure, not after it.
// engaged/<enemies>: 10% of them stand within shooting distance of the player (they turn to it
//   and fire their guns, pooled shots that end on their lifetime); the rest search.
// Counter: us_per_enemy_frame, the whole World::step (physics step included) divided by N.
// The enemies carry no navigation agent: walking is the crowd's cost, measured on its own by
// nav_bench (about 2.5 µs per agent-frame), and would hide what this measures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "enemies/FindTargetAndAttack.h"
#include "enemies/weaponControllerAI.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"
#include "platform/weapons/WeaponLauncher.h"

using namespace platform;

namespace {

constexpr float kArea = 2000.0f;
constexpr float kDt = 0.02f;

std::filesystem::path scenes_dir() {
    static const std::filesystem::path dir = [] {
        std::random_device rd;
        auto d = std::filesystem::temp_directory_path() /
                 ("mechashift-enemies-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(d / "templates");
        std::ofstream(d / "build.json") << R"({"scenes": []})";
        std::ofstream(d / "layers.json") << R"({"layers": {"Default": 0, "Player": 8, "Enemy": 9}})";
        std::ofstream(d / "templates" / "EnemyShot.json")
            << R"({"name": "EnemyShot", "components": [{"type": "Projectile",
                  "fields": {"Speed": 45, "Lifetime": 0.5, "ReportHits": true, "TargetTag": []}}]})";
        return d;
    }();
    return dir;
}

AnimatorController enemy_controller() {
    AnimatorController c;
    AnimatorController::parse(Json::parse(R"({"parameters": {"Walk": false, "Shoot": false},
        "states": [{"name": "Idle", "length": 1, "loop": true},
                   {"name": "Shoot", "length": 0.5, "loop": true}],
        "transitions": [{"from": "*", "to": "Shoot", "when": {"Shoot": true}},
                        {"from": "Shoot", "to": "Idle", "when": {"Shoot": false}}]})"),
                              c);
    return c;
}

void place_enemy(World& world, const Vec3& at, const AnimatorController& controller) {
    SceneObject e = world.create_object("Enemy");
    e.set_active(false);  // built first, created after, as a scene file would
    e.set_tag("RoboEnemy");
    e.set_layer(Layers::by_name("Enemy"));
    e.set_position(at);
    auto* body = e.add_component<CapsuleCollider>();
    body->radius = 0.6f;
    body->height = 2.2f;
    e.add_component<Animator>()->set_controller(controller);
    SceneObject gun = world.create_object("Gun", e);
    gun.set_local_position({0.4f, 1.5f, 0.7f});
    auto* l = gun.add_component<WeaponLauncher>();
    l->ProjectileTemplate = {"EnemyShot"};
    l->FireInterval = 1.4f;
    l->InfinityAmmo = true;
    e.add_component<weaponControllerAI>()->TargetTag = {"Player", "FlyCar"};
    auto* f = e.add_component<FindTargetAndAttack>();
    f->_layer = Layers::mask({"Player"});
    f->DistanceForStartShooting = 22.0f;
    f->DistanceForStopShoot = 30.0f;
    e.set_active(true);
}

void run(benchmark::State& state, bool engaged) {
    const int n = static_cast<int>(state.range(0));
    Log::set_stderr(false);
    World world(1);
    world.service<SceneManager>().set_scenes_dir(scenes_dir());
    world.service<Physics>();
    const AnimatorController controller = enemy_controller();

    // The player: in the middle for the engaged case, far outside the area when searching.
    const Vec3 player_at = engaged ? Vec3(0.0f) : Vec3(10.0f * kArea, 0.0f, 0.0f);
    SceneObject player = world.create_object("Player");
    player.set_tag("Player");
    player.set_layer(Layers::by_name("Player"));
    player.set_position(player_at);
    player.add_component<CapsuleCollider>();

    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-kArea / 2, kArea / 2);
    std::uniform_real_distribution<float> around(0.0f, 6.2831853f);
    const int close = engaged ? n / 10 : 0;
    for (int i = 0; i < n; ++i) {
        Vec3 at;
        if (i < close) {
            const float a = around(rng);
            at = player_at + Vec3(std::cos(a), 0.0f, std::sin(a)) * (5.0f + 15.0f * (i % 2));
        } else {
            do {
                at = {across(rng), 0.0f, across(rng)};
            } while (engaged && glm::length(at - player_at) < 220.0f);  // out of sight
        }
        place_enemy(world, at, controller);
    }
    for (int f = 0; f < 100; ++f) world.step(kDt);  // warm-up: shots in flight, pool full

    int64_t frames = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        world.step(kDt);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    int firing = 0;
    for (weaponControllerAI* w : world.find_all<weaponControllerAI>()) firing += w->StartFire;
    state.counters["us_per_enemy_frame"] = seconds / frames * 1e6 / n;
    state.counters["frame_ms"] = seconds / frames * 1e3;
    state.counters["firing"] = firing;
}

void BM_Search(benchmark::State& state) { run(state, false); }
void BM_Engaged(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_Search)->ArgName("enemies")->Arg(100)->Arg(1000)->Arg(10000)->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_Engaged)->ArgName("enemies")->Arg(100)->Arg(1000)->Arg(10000)->Unit(
    benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

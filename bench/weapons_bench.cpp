// The weapon-launcher kit under load: N launchers, each asked to Shoot every frame (as the enemy
// weapon driver does), 10 shots a second each, projectiles drawn from the object pool.
//
// fire/<launchers>/<hits>: one World::step(0.02) (one physics step) after a 3 s warm-up.
//   hits 0: the shots fly into open air and end by their 0.5 s lifetime (about 5 in flight per
//           launcher): the pure shoot / fly / sweep / return-to-pool path.
//   hits 1: a target-tagged box 10 units in front of every launcher takes every shot
//           ("ApplyDamage" to a receiver, 0.2 s of flight).
// Counters per frame: frame_us, shots, in_flight, allocs (global operator new calls, counted
// inside the timed frames only), misses (pool misses while timed: 0 means every shot reused a
// copy), allocs_per_shot.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/DamageRecord.h"
#include "platform/weapons/ObjectPool.h"
#include "platform/weapons/Projectile.h"
#include "platform/weapons/WeaponLauncher.h"

namespace {
std::atomic<int64_t> g_allocs{0};
}  // namespace

// Counting every allocation of the process: the figure the kit promises is "none per shot".
// (GCC cannot see that these replacements pair malloc with free on both sides.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

using namespace platform;

namespace {

/// Pulls the trigger every frame, like the enemies' weapon driver.
class AutoFire : public Behaviour {
public:
    Handle<WeaponLauncher> gun;
    int64_t shots = 0;
    void on_update() override {
        if (gun && gun->Shoot()) ++shots;
    }
};

class Sink : public Behaviour {
public:
    float taken = 0.0f;
    void ApplyDamage(DamageRecord d) { taken += d.Damage; }
    static void describe(Type<Sink>& t) { t.op("ApplyDamage", &Sink::ApplyDamage); }
};
MS_REGISTER_TYPE(Sink);

std::filesystem::path scenes_dir() {
    static const std::filesystem::path dir = [] {
        std::random_device rd;
        auto d = std::filesystem::temp_directory_path() /
                 ("mechashift-weapons-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(d / "templates");
        std::ofstream(d / "build.json") << R"({"scenes": []})";
        std::ofstream(d / "templates" / "BenchShot.json")
            << R"({"name": "BenchShot", "components": [{"type": "Projectile",
                  "fields": {"Speed": 50, "Lifetime": 0.5, "Damage": 1}}]})";
        return d;
    }();
    return dir;
}

void BM_Fire(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool hits = state.range(1) != 0;
    Log::set_stderr(false);
    World world(1);
    world.service<SceneManager>().set_scenes_dir(scenes_dir());
    world.service<Physics>();
    std::vector<AutoFire*> triggers;
    const int side = 25;
    for (int i = 0; i < n; ++i) {
        const Vec3 pos(static_cast<float>(i % side) * 4.0f, 0.0f,
                       static_cast<float>(i / side) * 40.0f);
        SceneObject tank = world.create_object("Tank");
        tank.set_tag("Enemy");
        tank.set_position(pos);
        tank.add_component<BoxCollider>()->size = Vec3(2.0f);
        SceneObject o = world.create_object("Gun", tank);
        o.set_active(false);
        auto* g = o.add_component<WeaponLauncher>();
        g->ProjectileTemplate = {"BenchShot"};
        g->TargetTag = {"Player"};
        g->FireInterval = 0.1f;
        g->InfinityAmmo = true;
        g->MuzzleOffset = Vec3(0.0f, 0.0f, 1.5f);
        o.set_active(true);
        auto* t = o.add_component<AutoFire>();
        t->gun = g;
        triggers.push_back(t);
        if (hits) {
            SceneObject target = world.create_object("Player");
            target.set_tag("Player");
            target.set_position(pos + Vec3(0.0f, 0.0f, 10.0f));
            target.add_component<BoxCollider>()->size = Vec3(2.0f);
            target.add_component<Sink>();
        }
    }
    auto total_shots = [&] {
        int64_t s = 0;
        for (AutoFire* t : triggers) s += t->shots;
        return s;
    };
    for (int f = 0; f < 150; ++f) world.step(0.02f);  // warm-up: the pool reaches its size

    ObjectPool& pool = world.service<ObjectPool>();
    const int64_t misses0 = pool.misses();
    const int64_t shots0 = total_shots();
    int64_t allocs = 0, frames = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const int64_t a0 = g_allocs.load(std::memory_order_relaxed);
        const auto t0 = std::chrono::steady_clock::now();
        world.step(0.02f);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        allocs += g_allocs.load(std::memory_order_relaxed) - a0;
        ++frames;
    }
    const int64_t shots = total_shots() - shots0;
    state.counters["frame_us"] = seconds / frames * 1e6;
    state.counters["shots"] = static_cast<double>(shots) / frames;
    state.counters["in_flight"] = static_cast<double>(world.find_all<Projectile>().size());
    state.counters["allocs"] = static_cast<double>(allocs) / frames;
    state.counters["allocs_per_shot"] = shots ? static_cast<double>(allocs) / shots : 0.0;
    state.counters["misses"] = static_cast<double>(pool.misses() - misses0);
}

BENCHMARK(BM_Fire)
    ->ArgNames({"launchers", "hits"})
    ->Args({500, 0})
    ->Args({500, 1})
    ->Args({100, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

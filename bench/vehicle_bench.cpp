// The vehicle kit's cost per car and physics step.
//
// drive/<cars>: one engine frame of one physics step (World::step(0.02)) with that many cars
//   driving in circles on a flat floor (four wheel rays, springs, tyre forces each, plus Bullet
//   moving the bodies). Counter per_car = time per step / cars.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleDrive.h"

using namespace platform;

namespace {

constexpr float kStep = 0.02f;
constexpr float kSpacing = 12.0f;

struct Scene {
    explicit Scene(int cars) : world(1) {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(cars))));
        const float half = side * kSpacing * 0.5f + 50.0f;
        SceneObject f = world.create_object("Floor");
        f.set_position(Vec3(0.0f, -0.5f, 0.0f));
        f.add_component<BoxCollider>()->size = Vec3(2.0f * half, 1.0f, 2.0f * half);
        for (int i = 0; i < cars; ++i) {
            SceneObject o = world.create_object("Car");
            o.set_position(Vec3((i % side) * kSpacing - half + 50.0f, 1.0f,
                                (i / side) * kSpacing - half + 50.0f));
            auto* box = o.add_component<BoxCollider>();
            box->center = Vec3(0.0f, 0.1f, 0.0f);
            box->size = Vec3(1.8f, 0.5f, 4.0f);
            o.add_component<Rigidbody>()->mass = 1000.0f;
            auto* d = o.add_component<VehicleDrive>();
            d->use_input = false;
            d->top_speed = 8.0f;  // circles of a few metres: every car stays on the floor
            d->set_throttle(1.0f);
            d->set_steer(1.0f);
        }
        for (int i = 0; i < 100; ++i) world.step(kStep);  // settled and under way
    }
    World world;
};

void BM_Drive(benchmark::State& state) {
    Log::set_stderr(false);
    const int cars = static_cast<int>(state.range(0));
    Scene scene(cars);
    for (auto _ : state) scene.world.step(kStep);
    // Seconds per car and step.
    state.counters["per_car"] = benchmark::Counter(
        static_cast<double>(cars),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Drive)->Name("drive")->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

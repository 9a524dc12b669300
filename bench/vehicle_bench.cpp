// The vehicle kit's cost per car and physics step.
//
// drive/<cars>: one engine frame of one physics step (World::step(0.02)) with that many cars
//   driving in circles on a flat floor (four wheel rays, springs, tyre forces each, plus Bullet
//   moving the bodies). Counter per_car = time per step / cars.
// fly/<cars>: the same frame with that many flying cars (CarController: steering, banking,
//   level-off blend, thrust in the physics step) turning on full stick at full throttle, in
//   landing mode so the ground probe's ray is in every frame. Counter per_car as above.
// ship/<ships>: the same with spaceships (SpaceShipController: move, turn, climb on U) over
//   the floor. Counter per_car as above.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Slider.h"
#include "player/CarController.h"
#include "player/SpaceShipController.h"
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

enum class Flyer { Car, Ship };

struct AirScene {
    AirScene(Flyer kind, int count) : world(1) {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        const float half = side * kSpacing * 0.5f + 50.0f;
        SceneObject f = world.create_object("Floor");
        f.set_position(Vec3(0.0f, -0.5f, 0.0f));
        f.add_component<BoxCollider>()->size = Vec3(2.0f * half, 1.0f, 2.0f * half);
        SceneObject s = world.create_object("Throttle");
        auto* slider = s.add_component<Slider>();
        Input& in = world.service<Input>();
        in.set_axis("Horizontal", 1.0f);
        in.set_axis("Vertical", 0.2f);
        in.set_key("U", true);
        for (int i = 0; i < count; ++i) {
            SceneObject o = world.create_object(kind == Flyer::Car ? "FlyingCar" : "Ship");
            o.set_active(false);
            o.set_position(Vec3((i % side) * kSpacing - half + 50.0f, 60.0f,
                                (i / side) * kSpacing - half + 50.0f));
            o.add_component<BoxCollider>()->size = Vec3(1.8f, 0.5f, 4.0f);
            auto* body = o.add_component<Rigidbody>();
            body->mass = 100.0f;
            body->use_gravity = false;
            if (kind == Flyer::Car) {
                body->drag = 0.5f;
                auto* c = o.add_component<CarController>();
                c->power = 50000.0f;
                c->slider = slider;
                c->isEndFly = true;
            } else {
                body->constraints = RigidbodyConstraints::FreezeRotation;
                o.add_component<SpaceShipController>();
            }
            o.set_active(true);
        }
        for (int i = 0; i < 150; ++i) world.step(kStep);  // past the take-off, under way
        slider->set_value(1.0f);
    }
    World world;
};

void BM_Air(benchmark::State& state, Flyer kind) {
    Log::set_stderr(false);
    const int count = static_cast<int>(state.range(0));
    AirScene scene(kind, count);
    for (auto _ : state) scene.world.step(kStep);
    state.counters["per_car"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(BM_Air, fly, Flyer::Car)->Name("fly")->Arg(1)->Arg(10)->Arg(50)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Air, ship, Flyer::Ship)->Name("ship")->Arg(1)->Arg(10)->Arg(50)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

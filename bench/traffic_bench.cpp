// The traffic on a street: the level's traffic spawner (CreateAI) with its manager's templates,
// the drivers of the traffic kit on two ring roads (a two-way one and a one-way one, 48 path
// nodes) and its pedestrians on the navmesh of a 300 x 300 floor with a few buildings.
//
// street/<vehicles>/<pedestrians>: the spawner fills the street up to its limits (warm-up, not
//   timed), then frames of 0.02 s (one physics step each) are timed with the traffic going, and
//   again on the same street once the spawner is disabled and its traffic gone. It fills the
//   street at full speed, then runs at the level's pace (an attempt every 1.5 s, a pass every 2 s). The difference
//   is what the traffic costs: spawner + drivers (moving their colliders included) + pedestrians.
//   Counters: us_per_frame (with traffic), empty_us_per_frame, traffic_us_per_frame, and
//   us_per_vehicle_frame / us_per_pedestrian_frame, the traffic cost of the case divided by its
//   vehicles / pedestrians (each from its own case: vehicles only, pedestrians only).
//   Goals: <= 4 us per vehicle-frame, <= 2 us per pedestrian-frame, at 40 vehicles and 60
//   pedestrians alive.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "enemies/AIContoller.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"
#include "platform/traffic/Node.h"
#include "platform/traffic/TrafficDriver.h"
#include "platform/traffic/TrafficPath.h"
#include "platform/traffic/TrafficPedestrian.h"
#include "progress/CreateAI.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 0.02f;
constexpr int kTimedFrames = 1000;

std::filesystem::path scenes_dir() {
    static const std::filesystem::path dir = [] {
        std::random_device rd;
        auto d = std::filesystem::temp_directory_path() /
                 ("mechashift-traffic-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(d / "templates");
        std::ofstream(d / "build.json") << R"({"scenes": []})";
        std::ofstream(d / "layers.json")
            << R"({"layers": {"Default": 0, "Player": 8, "Enemy": 9, "Node": 11}})";
        std::ofstream(d / "templates" / "Walker.json") << R"({"name": "Walker", "tag": "Pedestrian",
            "components": [{"type": "TrafficPedestrian", "fields": {"wander_radius": 40}},
              {"type": "TrafficDespawn", "fields": {"distance": 1000}}, {"type": "MapMarker"}]})";
        std::ofstream(d / "templates" / "Car.json") << R"({"name": "Car", "tag": "Vehicle",
            "components": [{"type": "BoxCollider", "fields": {"size": [1.9, 1.4, 4.2]}},
              {"type": "TrafficDriver", "fields": {"speed": 10, "yield_mask": ["Player"]}},
              {"type": "TrafficDespawn", "fields": {"distance": 1000}}]})";
        return d;
    }();
    return dir;
}

/// A square ring road of nodes every `step` units, as the level's generator lays them out.
void ring(World& w, const char* name, float half, int per_side, const char* mode) {
    SceneObject root = w.create_object(name);
    root.set_active(false);
    root.add_component<TrafficPath>()->loop = true;
    const Vec3 corners[] = {{-half, 0.5f, -half}, {-half, 0.5f, half}, {half, 0.5f, half}, {half, 0.5f, -half}};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < per_side; ++k) {
            const float t = static_cast<float>(k) / per_side;
            SceneObject n = w.create_object("Node", root);
            n.set_layer(11);
            n.set_position(corners[c] + (corners[(c + 1) % 4] - corners[c]) * t);
            auto* s = n.add_component<SphereCollider>();
            s->radius = 1.0f;
            s->is_trigger = true;
            Node* node = n.add_component<Node>();
            node->mode = mode;
            node->widthDistance = 3.0f;
        }
    root.set_active(true);
}

struct Street {
    World world{7};
    CreateAI* spawner = nullptr;
    AIContoller* manager = nullptr;

    Street(int vehicles, int pedestrians) {
        world.service<SceneManager>().set_scenes_dir(scenes_dir());
        SceneObject floor = world.create_object("Floor");
        floor.set_position({0, -0.5f, 0});
        floor.add_component<BoxCollider>()->size = {300, 1, 300};
        floor.add_component<NavMeshSource>();
        const Vec3 blocks[] = {{-40, 10, 0}, {40, 10, 0}, {0, 10, -40}, {0, 10, 40}};
        for (const Vec3& b : blocks) {
            SceneObject o = world.create_object("Building");
            o.set_position(b);
            o.add_component<BoxCollider>()->size = {16, 20, 16};
            o.add_component<NavMeshSource>()->area = NavArea::Obstacle;
        }
        ring(world, "InnerRing", 65, 9, "TwoWay");
        ring(world, "OuterRing", 90, 4, "OneWay");

        SceneObject ai = world.create_object("AIController");
        ai.set_active(false);
        manager = ai.add_component<AIContoller>();
        manager->maxVehicles = vehicles;
        manager->maxHumans = pedestrians;
        manager->vehiclesPrefabs.assign(std::max(vehicles, 1), TemplateName{"Car"});
        manager->humansPrefabs.assign(std::max(pedestrians, 1), TemplateName{"Walker"});
        ai.set_active(true);

        SceneObject cam = world.create_object("Camera");
        cam.set_active(false);
        spawner = cam.add_component<CreateAI>();
        spawner->createHumans = pedestrians > 0;
        spawner->createVehicles = vehicles > 0;
        spawner->HumanpoolAmount = pedestrians;
        spawner->poolAmount = vehicles;
        spawner->EnemyInstantiateTime = 0.0f;
        spawner->InstantiateTime = 0.1f;
        spawner->humanInstantiateRaduis = 80.0f;
        spawner->vehicleInstantiateRaduis = 6.0f;
        spawner->nodeMask = LayerMask(1u << 11);
        cam.set_active(true);
    }
    bool full() const {
        return manager->currentVehicles >= manager->maxVehicles &&
               manager->currentHumans >= manager->maxHumans;
    }
    int alive_vehicles() { return static_cast<int>(world.find_all<TrafficDriver>().size()); }
    int alive_pedestrians() { return static_cast<int>(world.find_all<TrafficPedestrian>().size()); }
    double timed(int frames) {
        const auto t0 = Clock::now();
        for (int i = 0; i < frames; ++i) world.step(kDt);
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / frames;
    }
};

void BM_Street(benchmark::State& state) {
    Log::set_stderr(false);
    const int vehicles = static_cast<int>(state.range(0));
    const int pedestrians = static_cast<int>(state.range(1));
    SettingsStore::install(std::make_unique<SettingsStore>(scenes_dir() / "settings.db"));
    double with = 0.0, without = 0.0;
    int alive_v = 0, alive_p = 0;
    for (auto _ : state) {
        Street s(vehicles, pedestrians);
        for (int i = 0; i < 3000 && !s.full(); ++i) s.world.step(kDt);
        // Then the level's pace: an attempt every 1.5 s, a vehicle pass every 2 s.
        s.spawner->EnemyInstantiateTime = 1.5f;
        s.spawner->InstantiateTime = 2.0f;
        for (int i = 0; i < 100; ++i) s.world.step(kDt);  // everyone on the move
        alive_v = s.alive_vehicles();
        alive_p = s.alive_pedestrians();
        if (alive_v != vehicles || alive_p != pedestrians) {
            state.SkipWithError("the street did not fill up");
            break;
        }
        with = s.timed(kTimedFrames);
        s.spawner->set_enabled(false);
        s.world.step(kDt);
        without = s.timed(kTimedFrames);
    }
    SettingsStore::uninstall();
    const double traffic = with - without;
    state.counters["vehicles"] = alive_v;
    state.counters["pedestrians"] = alive_p;
    state.counters["us_per_frame"] = with;
    state.counters["empty_us_per_frame"] = without;
    state.counters["traffic_us_per_frame"] = traffic;
    if (vehicles > 0 && pedestrians == 0) state.counters["us_per_vehicle_frame"] = traffic / vehicles;
    if (pedestrians > 0 && vehicles == 0)
        state.counters["us_per_pedestrian_frame"] = traffic / pedestrians;
}
BENCHMARK(BM_Street)
    ->ArgNames({"vehicles", "pedestrians"})
    ->Args({40, 0})
    ->Args({0, 60})
    ->Args({40, 60})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

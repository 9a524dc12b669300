// Cost of the animation service: animators advancing each frame (transitions checked, clip events
// raised), bool parameter writes, and reading a controller from scene data.
#include <benchmark/benchmark.h>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace {

using namespace platform;

// Receives the clip events of the "Walk" state. The name given to t.op in describe has to match
// the "op" strings in kEnemy, because the controller data refers to the method only by that text.
class Footsteps : public Behaviour {
public:
    int steps = 0;
    void Step() { ++steps; }
    static void describe(Type<Footsteps>& t) { t.op("Step", &Footsteps::Step); }
};

}  // namespace

MS_REGISTER_TYPE(Footsteps);

namespace {

// An enemy on foot: idle, walk (two footsteps per 0.8 s pass), shoot; chosen by "Walk"/"Shoot".
const char* kEnemy = R"({
    "parameters": {"Walk": false, "Shoot": false},
    "states": [
        {"name": "Idle", "length": 1.5, "loop": true},
        {"name": "Walk", "length": 0.8, "loop": true,
         "events": [{"time": 0.2, "op": "Step"}, {"time": 0.6, "op": "Step"}]},
        {"name": "Shoot", "length": 0.5, "loop": true}],
    "transitions": [
        {"from": "Idle", "to": "Walk", "when": {"Walk": true}},
        {"from": "Walk", "to": "Idle", "when": {"Walk": false}},
        {"from": "*", "to": "Shoot", "when": {"Shoot": true}},
        {"from": "Shoot", "to": "Idle", "when": {"Shoot": false}}]})";

// parse reports failure through its returned text, where empty means success. Aborting on an error
// keeps a mistake in kEnemy from being timed as if it were a working controller.
std::shared_ptr<const AnimatorController> enemy_controller() {
    AnimatorController c;
    const std::string err = AnimatorController::parse(Json::parse(kEnemy), c);
    if (!err.empty()) std::abort();
    return std::make_shared<const AnimatorController>(std::move(c));
}

// range(0) animators, all walking (events every 0.4 s each); one in range(1) toggles "Shoot"
// each frame, so transitions happen too.
void BM_AnimateFrame(benchmark::State& state) {
    Log::set_stderr(false);
    World world;
    const int n = static_cast<int>(state.range(0));
    const int toggle_every = static_cast<int>(state.range(1));
    // One const controller serves all n animators; what differs between them is set per animator
    // through set_bool.
    const auto setup = enemy_controller();
    std::vector<Animator*> all;
    for (int i = 0; i < n; ++i) {
        SceneObject o = world.create_object("enemy");
        o.add_component<Footsteps>();
        Animator* a = o.add_component<Animator>();
        a->set_controller(setup);
        a->set_bool("Walk", true);
        all.push_back(a);
    }
    // Ten steps, about 0.17 s of world time, give the Idle to Walk change time to happen before
    // timing starts.
    for (int i = 0; i < 10; ++i) world.step(1.0f / 60.0f);
    int64_t frame = 0;
    for (auto _ : state) {
        // The zero check also guards the modulo. With 1000 animators and toggle_every 10, frame 0
        // flips 0, 10, 20 and so on, frame 1 flips 1, 11, 21: 100 flips a frame, and each animator
        // changes "Shoot" every tenth frame. "Walk" stays true, so an animator leaving Shoot
        // passes through Idle back to Walk.
        if (toggle_every > 0)
            for (int i = static_cast<int>(frame % toggle_every); i < n; i += toggle_every)
                all[i]->set_bool("Shoot", !all[i]->get_bool("Shoot"));
        world.step(1.0f / 60.0f);
        ++frame;
    }
    // An inverted rate is elapsed time divided by the value: 2,000 frames of 1,000 animators in 1
    // s come out as 500 ns each.
    state.counters["ns_per_animator"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimateFrame)
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 10})
    ->ArgNames({"animators", "toggle_every"})
    ->Unit(benchmark::kMicrosecond);

// The world is never stepped here, so only the parameter write by name is timed, without
// transition checks.
void BM_SetBool(benchmark::State& state) {
    World world;
    Animator* a = world.create_object("enemy").add_component<Animator>();
    a->set_controller(enemy_controller());
    bool v = false;
    for (auto _ : state) {
        // Flipping v makes each write differ from the one before, starting with true.
        a->set_bool("Shoot", v = !v);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_SetBool);

// The JSON text is parsed once, outside the loop; the timed part turns the parsed tree into a
// fresh controller on each pass.
void BM_ParseController(benchmark::State& state) {
    const Json j = Json::parse(kEnemy);
    for (auto _ : state) {
        AnimatorController c;
        benchmark::DoNotOptimize(AnimatorController::parse(j, c));
    }
}
BENCHMARK(BM_ParseController)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The load test: the shipped level "GamePlay" (mode 2, level 1, character 1, nobody at the
// controls) with 10,000 enemies, 2,000 live shots and 200 navigating agents, for 10 minutes of
// game time at 60 frames a second. Prints the frame time (mean, 99th percentile, max), the
// memory each game minute, and how the level ended; exits 1 when a frame took more than 33 ms,
// the memory grew more than 10% after the first minute, or the level did not end by its clock.
//
// The enemies are copies of the level's foot soldier "EnemyRobot1": 200 of them keep their
// navigation agent and fight around the player's start; the other 9,800 arrive over the first
// 2 s and stand in a ring beyond their search radius, so they look for the player every 2 s and find nobody (otherwise their
// shots, not the test's, would set the shot count). The shots are the player's bullets, kept at
// 2,000 in flight across the field. The player cannot die (health set very high) and the
// level's clock is set to 10 minutes, so the level ends by its clock: the game-over panel.
//   load_test [--minutes M] [--enemies N] [--shots S] [--agents A]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/HeadlessRun.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/weapons/ObjectPool.h"
#include "platform/weapons/Projectile.h"
#include "progress/MyGameManager.h"
#include "progress/Preferences.h"

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

long resident_kib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

const Json* find_named(const Json& o, const std::string& name) {
    if (o.value("name", "") == name) return &o;
    if (o.contains("children"))
        for (const Json& c : o["children"])
            if (const Json* f = find_named(c, name)) return f;
    return nullptr;
}

/// The level's foot soldier as a template: without its self reference and its patrol route
/// (absolute paths of the level), and without its navigation agent unless `navigating`.
std::string enemy_template(const std::filesystem::path& scene_file, bool navigating) {
    std::ifstream in(scene_file);
    const Json scene = Json::parse(in);
    const Json* enemy = nullptr;
    for (const Json& root : scene["objects"])
        if ((enemy = find_named(root, "EnemyRobot1"))) break;
    if (!enemy) return {};
    Json t = *enemy;
    t.erase("position");
    Json kept = Json::array();
    for (Json c : t["components"]) {
        const std::string type = c["type"];
        if (type == "EnemyPetrolling" || (!navigating && type == "NavMeshAgent")) continue;
        if (type == "DamageManager") c["fields"].erase("MyParent");
        kept.push_back(c);
    }
    t["components"] = kept;
    return t.dump();
}

bool level_over(const MyGameManager* gm) {
    return gm && (gm->GameOver.active_in_hierarchy() || gm->LevelComplete.active_in_hierarchy() ||
                  gm->TimeUpPanel.active_in_hierarchy());
}

int arg_int(int argc, char** argv, const char* flag, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], flag) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const int minutes = std::clamp(arg_int(argc, argv, "--minutes", 10), 1, 60);
    const int enemies = std::clamp(arg_int(argc, argv, "--enemies", 10000), 0, 100000);
    const int shots = std::clamp(arg_int(argc, argv, "--shots", 2000), 0, 100000);
    const int agents = std::clamp(arg_int(argc, argv, "--agents", 200), 0, enemies);
    platform::Log::set_stderr(false);

    const std::filesystem::path scenes = std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "scenes";
    app::RunSetup setup;
    setup.scenes_dir = scenes;
    setup.limit_s = minutes * 60.0 + 120.0;
    std::string error;
    auto run = app::HeadlessRun::start(setup, error);
    if (!run) {
        std::fprintf(stderr, "load_test: %s\n", error.c_str());
        return 2;
    }
    Preferences& p = Preferences::Instance();
    p.GameMode(2);
    p.Level(1);
    p.Itemselected(1);
    if (run->load("GamePlay", error) != app::HeadlessRun::LoadOutcome::Loaded) {
        std::fprintf(stderr, "load_test: %s\n", error.c_str());
        return 2;
    }
    platform::World& world = run->world();
    run->step();  // the level controller starts
    MyGameManager* gm = MyGameManager::Instance.get();
    if (!gm) {
        std::fprintf(stderr, "load_test: the level has no controller\n");
        return 2;
    }
    gm->myTime = static_cast<float>(minutes * 60);
    MyGameManager::PlayerHealth = 1000000000;

    auto& templates = world.service<platform::SceneManager>().templates();
    const std::filesystem::path level_file = scenes / "GamePlay.scene.json";
    templates.set_text("LoadEnemyNavigating", enemy_template(level_file, true));
    templates.set_text("LoadEnemyStanding", enemy_template(level_file, false));

    const platform::SceneObject player = world.find_with_tag("Player");
    const platform::Vec3 centre = player ? player.position() : platform::Vec3(0.0f);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<platform::SceneObject> standing;
    int made = 0;
    // The standing enemies arrive over the first 2 s (100 a frame), as a level's waves would:
    // made in one frame, all 9,800 would measure their distance every 2 s in the same frame.
    auto spawn_standing = [&](int count) {
        for (int i = 0; i < count && agents + static_cast<int>(standing.size()) < enemies; ++i) {
            // A ring from 220 to 400 units: beyond the 200 units an enemy searches.
            const float a = 6.2831853f * unit(rng);
            const float r = 220.0f + 180.0f * std::sqrt(unit(rng));
            const platform::Vec3 at = centre + platform::Vec3(r * std::cos(a), 0.0f, r * std::sin(a));
            platform::SceneObject e = platform::spawn("LoadEnemyStanding", at, platform::Quat(1, 0, 0, 0));
            if (!e) return false;
            standing.push_back(e), ++made;
        }
        return true;
    };
    for (int i = 0; i < agents; ++i) {
        // Around the level's own soldiers, on the navigation mesh.
        const platform::Vec3 at(38.0f + 20.0f * (unit(rng) - 0.5f), 0.0f,
                                29.0f + 20.0f * (unit(rng) - 0.5f));
        made += static_cast<bool>(platform::spawn("LoadEnemyNavigating", at, platform::Quat(1, 0, 0, 0)));
    }
    if (made != agents || !spawn_standing(100)) {
        std::fprintf(stderr, "load_test: the enemies could not be made\n");
        return 2;
    }

    // Shots: bullets that live 4 s, fired across the ring from random standing enemies, at
    // nobody in particular (a tag no object has), topped up to `shots` every frame.
    auto& pool = world.service<platform::ObjectPool>();
    const std::vector<std::string> no_target{"LoadTestNobody"};
    std::vector<platform::Handle<platform::Projectile>> flying;
    auto top_up = [&] {
        flying.erase(std::remove_if(flying.begin(), flying.end(),
                                    [](const auto& h) {
                                        const platform::Projectile* s = h.get();
                                        return !s || !s->object().active_in_hierarchy();
                                    }),
                     flying.end());
        while (static_cast<int>(flying.size()) < shots && !standing.empty()) {
            const platform::SceneObject from = standing[rng() % standing.size()];
            const float a = 6.2831853f * unit(rng);
            const platform::Vec3 dir(std::cos(a), 0.0f, std::sin(a));
            platform::SceneObject s = pool.spawn("Bullet", from.position() + platform::Vec3(0, 1.5f, 0) + dir * 1.5f,
                                                 platform::Quat(1, 0, 0, 0));
            auto* proj = s ? s.get_component<platform::Projectile>() : nullptr;
            if (!proj) break;
            proj->Lifetime = 4.0f;
            proj->launch(from, no_target, dir, 30.0f);
            flying.emplace_back(proj);
        }
    };

    const int frames = minutes * 60 * 60;
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    // Where each frame went, to name the cause of the worst: the test's own spawns and shots,
    // then the world's step.
    struct Phases {
        double spawn = 0.0, shots = 0.0, step = 0.0;
    };
    std::vector<Phases> phase_ms;
    phase_ms.reserve(static_cast<size_t>(frames));
    auto since = [](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
    };
    std::vector<long> minute_kib;
    long shots_min = shots, shots_max = 0;
    const auto t_start = Clock::now();
    bool ended_early = false;
    int frame = 0;
    for (; frame < frames + 600; ++frame) {
        const auto t0 = Clock::now();
        if (frame < 120 && !spawn_standing(100)) {
            std::fprintf(stderr, "load_test: the enemies could not be made\n");
            return 2;
        }
        Phases ph;
        ph.spawn = since(t0);
        const auto t1 = Clock::now();
        top_up();
        ph.shots = since(t1);
        const auto t2 = Clock::now();
        run->step();
        ph.step = since(t2);
        phase_ms.push_back(ph);
        ms.push_back(since(t0));
        if (frame > 60 && frame < frames - 60) {
            shots_min = std::min<long>(shots_min, static_cast<long>(flying.size()));
            shots_max = std::max<long>(shots_max, static_cast<long>(flying.size()));
        }
        if ((frame + 1) % 3600 == 0) {
            minute_kib.push_back(resident_kib());
            std::printf("minute %2d  rss %ld KiB  frame max so far %.2f ms  shots %zu\n",
                        (frame + 1) / 3600, minute_kib.back(),
                        *std::max_element(ms.begin(), ms.end()), flying.size());
            std::fflush(stdout);
        }
        if (level_over(gm)) {
            ended_early = frame < frames - 60;
            break;
        }
    }
    const double wall_s = std::chrono::duration<double>(Clock::now() - t_start).count();
    const bool ended = level_over(gm);
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0.0;
    for (double x : ms) sum += x;
    const double mean = ms.empty() ? 0.0 : sum / static_cast<double>(ms.size());
    const double p99 = sorted.empty() ? 0.0 : sorted[sorted.size() * 99 / 100];
    const double worst = sorted.empty() ? 0.0 : sorted.back();
    const int over = static_cast<int>(std::count_if(ms.begin(), ms.end(), [](double x) { return x > 33.0; }));
    long first_kib = minute_kib.empty() ? 0 : minute_kib.front();
    long last_kib = minute_kib.empty() ? 0 : minute_kib.back();
    const double growth = first_kib ? 100.0 * (last_kib - first_kib) / first_kib : 0.0;
    if (made != enemies) {
        std::fprintf(stderr, "load_test: %d of %d enemies were made\n", made, enemies);
        return 2;
    }
    int alive = 0;
    for (const platform::SceneObject& e : standing) alive += e && e.active_in_hierarchy();
    std::printf("load_test: %d enemies (%d navigating), shots in flight %ld..%ld, %d frames "
                "(%.1f s game) in %.1f s\n",
                enemies, agents, shots_min, shots_max, frame + 1, run->simulated_s(), wall_s);
    std::printf("frame      mean %.2f ms  p99 %.2f ms  max %.2f ms  frames over 33 ms: %d\n", mean,
                p99, worst, over);
    std::vector<int> order(ms.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::partial_sort(order.begin(), order.begin() + std::min<size_t>(5, order.size()), order.end(),
                      [&](int a, int b) { return ms[a] > ms[b]; });
    for (size_t i = 0; i < std::min<size_t>(5, order.size()); ++i) {
        const Phases& ph = phase_ms[static_cast<size_t>(order[i])];
        std::printf("worst      frame %d %.1f ms (spawns %.1f, shots %.1f, step %.1f)\n", order[i],
                    ms[order[i]], ph.spawn, ph.shots, ph.step);
    }
    std::printf("memory     after minute 1 %ld KiB, after the last %ld KiB (%+.1f%%)\n", first_kib,
                last_kib, growth);
    std::printf("level      %s at %.1f s of game time (%s); standing enemies alive %d\n",
                ended ? "ended" : "NOT ended", run->simulated_s(),
                gm->GameOver.active_in_hierarchy()       ? "game over"
                : gm->LevelComplete.active_in_hierarchy() ? "level complete"
                : gm->TimeUpPanel.active_in_hierarchy()   ? "time up"
                                                          : "no end panel",
                alive);
    const bool ok = over == 0 && growth <= 10.0 && ended && !ended_early;
    std::printf("load_test: %s\n", ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}

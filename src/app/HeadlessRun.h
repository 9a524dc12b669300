#pragma once
// One headless run of the game: a fresh process state, its own data folder and settings store,
// a seeded world on a scenes folder, and frames of a fixed dt (never wall time, so a run is the
// same on a fast and a slow machine). Scenarios and `play` both drive the game through it.
//
// A run that starts straight in a level skips the splash scene and the run-long objects it holds;
// the run adds them before that first scene loads (see RunServices.h).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/DataFolder.h"

namespace platform {
class SettingsStore;
class World;
}  // namespace platform

namespace app {

struct RunSetup {
    static constexpr double kDefaultLimit_s = 3600.0;
    /// A headless run never reaches the device's real network: it reads as reachable and its
    /// pings answer in this many milliseconds (a scenario can say otherwise).
    static constexpr int kSimulatedPing_ms = 40;

    std::filesystem::path scenes_dir;
    /// None: a fresh temporary folder, removed at the end.
    std::optional<std::filesystem::path> data_dir;
    uint64_t seed = 1;
    float dt_s = 1.0f / 60.0f;
    /// Simulated seconds (frames × dt, counted while the game clock is frozen too) after which
    /// the run stops as unfinished.
    double limit_s = kDefaultLimit_s;
    /// Add the splash scene's run-long objects to a run that starts elsewhere (off for the
    /// engine demo).
    bool run_services = true;
    /// Keep a running digest of every frame's state (determinism checks).
    bool hash = false;
};

class HeadlessRun {
public:
    enum class Stop { None, Quit, TimeLimit };
    enum class LoadOutcome { Loaded, Unknown, NotShipped, Failed };

    /// Resets the process state, makes the data folder, installs its settings store and makes
    /// the world. Null, with the reason in `error`, when the data or scenes folder is unusable.
    static std::unique_ptr<HeadlessRun> start(const RunSetup& setup, std::string& error);
    /// Ends the world, saves and closes the store, removes a temporary data folder.
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    platform::World& world() { return *world_; }
    platform::SettingsStore& store();
    const DataFolder& data() const { return data_; }
    const RunSetup& setup() const { return setup_; }

    /// Replaces the deployment config's "remote" values and device model (the rest of the file
    /// is kept). False with the reason when a value is neither a whole number nor true/false.
    bool override_config(const nlohmann::json* remote, const std::string* device_model,
                         std::string& error);

    /// Loads a scene by build-list name or file path, now; a build-list scene other than the
    /// splash first gets the run-long objects when the run has none yet.
    LoadOutcome load(std::string_view scene, std::string& error);

    /// One frame of dt, then the run's bookkeeping; says whether the run must stop.
    Stop step();
    /// Why the last step asked to stop.
    Stop stopped() const { return stop_; }

    int64_t frames() const { return frames_; }
    /// frames × dt: the time the run has simulated, whatever the time scale.
    double simulated_s() const;
    /// Every clip the sound service was asked to play, stop or pause, in first-heard order.
    const std::vector<std::string>& clips() const { return clips_; }
    bool heard(std::string_view clip) const;
    /// Takes in the sound calls made since the last look (every step does it; the runner also
    /// after actions between frames).
    void collect_sounds();
    /// The digest of every frame so far (0 without setup.hash).
    uint64_t run_hash() const { return hash_; }
    /// True once the run added the run-long objects from their template.
    bool provided_run_services() const { return provided_; }

private:
    HeadlessRun(const RunSetup& setup);

    DataFolder data_;  // first member: removed last
    RunSetup setup_;
    std::unique_ptr<platform::World> world_;
    int64_t frames_ = 0;
    int loads_seen_ = 0;
    Stop stop_ = Stop::None;
    uint64_t hash_ = 0;
    uint64_t sound_seq_ = 0;
    std::vector<std::string> clips_;
    std::unordered_set<std::string> clip_set_;
    bool provided_ = false;
};

}  // namespace app

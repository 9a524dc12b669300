/*
 * Builds a world with fixed inputs, loads scenes into it and steps it frame by frame while
 * recording what happened. start() must succeed first: it resets the statics, then makes the data
 * folder, the settings store inside it and the world. After that a caller can override the config,
 * load a scene and call step() until it returns something other than None. The destructor takes
 * the world down before the store and the folder.
 */
#include "app/HeadlessRun.h"

#include <climits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "app/RunServices.h"
#include "app/StateHash.h"
#include "platform/app/App.h"
#include "platform/app/DeploymentConfig.h"
#include "platform/audio/Sound.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/files/Files.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"

namespace app {

using namespace platform;
using Json = nlohmann::json;

HeadlessRun::HeadlessRun(const RunSetup& setup) : data_(setup.data_dir), setup_(setup) {}

std::unique_ptr<HeadlessRun> HeadlessRun::start(const RunSetup& setup, std::string& error) {
    // A NaN or zero step never reaches the time limit: the run would not end.
    if (!(setup.dt_s > 0.0f && setup.dt_s <= 1.0f)) {
        error = cat("the frame step must be above 0 and at most 1 s, not ", setup.dt_s);
        return nullptr;
    }
    // Every run begins from the state of a fresh process: statics, the progress record.
    TypeRegistry::reset_statics();
    // The constructor is private, so make_unique cannot reach it. It already makes and locks the
    // data folder, hence the check that follows.
    std::unique_ptr<HeadlessRun> run(new HeadlessRun(setup));
    if (!run->data_.ok()) {
        error = run->data_.error();
        return nullptr;
    }
    SettingsStore::install(
        std::make_unique<SettingsStore>(run->data_.path() / SettingsStore::file_name));
    run->world_ = std::make_unique<World>(setup.seed);
    World& w = *run->world_;
    // The files service would otherwise default to the player's own data folder.
    w.service<Files>().set_data_dir(run->data_.path());
    if (!w.service<SceneManager>().set_scenes_dir(setup.scenes_dir)) {
        error = "cannot use the scenes folder '" + setup.scenes_dir.string() +
                "' (it needs a readable " + SceneManager::kBuildListFile + ")";
        return nullptr;
    }
    run->loads_seen_ = w.service<SceneManager>().loads_completed();
    use_simulated_network(w);
    return run;
}

HeadlessRun::~HeadlessRun() {
    // The world goes while the store and the statics are still there for its objects; data_ is
    // destroyed after this body, so a temporary folder outlives the store too.
    world_.reset();
    SettingsStore::uninstall();
    TypeRegistry::reset_statics();
}

SettingsStore& HeadlessRun::store() {
    return SettingsStore::current();
}

bool HeadlessRun::override_config(const Json* remote, const std::string* device_model,
                                  std::string& error) {
    App& app = world_->service<App>();
    // Starts from the config file's own content, so values that are not overridden survive; a file
    // that is missing or holds no JSON object leaves an empty document.
    Json doc = Json::object();
    std::optional<std::filesystem::path> file = DeploymentConfig::default_file();
    if (!file && !app.config().source().empty()) file = app.config().source();
    std::error_code ec;
    if (file && std::filesystem::is_regular_file(*file, ec)) {
        std::string err;
        if (auto j = read_json_file(*file, err); j && j->is_object()) doc = std::move(*j);
    }
    if (remote) {
        Json& section = doc["remote"];
        if (!section.is_object()) section = Json::object();
        for (const auto& [key, v] : remote->items()) {
            // The library keeps unsigned and signed integers apart, so each is compared in its own
            // type: 3000000000 is refused rather than wrapped, and 2.0 is refused as a
            // floating-point number.
            const bool whole = v.is_number_integer() &&
                               (v.is_number_unsigned()
                                    ? v.get<uint64_t>() <= uint64_t(INT_MAX)
                                    : v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX);
            if (!whole && !v.is_boolean()) {
                error = "config.remote." + key +
                        ": a remote value is a whole number or "
                        "true/false, not " +
                        json_kind(v);
                // Nothing has been handed to the App yet, so one bad value leaves the running
                // config as it was.
                return false;
            }
            section[key] = v;
        }
    }
    if (device_model) doc["device_model"] = *device_model;
    const std::string source =
        (file ? file->string() : std::string("built-in defaults")) + " with the scenario's config";
    app.use_config(DeploymentConfig::from_json_text(doc.dump(), source));
    return true;
}

HeadlessRun::LoadOutcome HeadlessRun::load(std::string_view scene, std::string& error) {
    SceneManager& scenes = world_->service<SceneManager>();
    const std::string name(scene);
    std::error_code ec;
    // A build-list name is tried first; anything else must end in .json and be a regular file.
    // Both checks come before the run-long objects are added, so a bad name changes nothing in the
    // world.
    if (scenes.build_index_of(name) >= 0) {
        if (!std::filesystem::exists(scenes.scenes_dir() / (name + SceneManager::kSceneSuffix),
                                     ec)) {
            error = "scene '" + name + "' is in the build list, but its file is not shipped yet";
            return LoadOutcome::NotShipped;
        }
    } else if (!(name.ends_with(".json") && std::filesystem::is_regular_file(name, ec))) {
        error = "no scene '" + name + "' in the build list of " + scenes.scenes_dir().string() +
                ", and no scene file of that path";
        return LoadOutcome::Unknown;
    }
    if (setup_.run_services && app::provide_run_services(*world_, name)) provided_ = true;
    if (!scenes.load_now(name)) {
        // Every error is in the log already; the message names how many and the first.
        const auto& errors = scenes.last_errors();
        error = "scene '" + name + "' did not load: " + std::to_string(errors.size()) + " error(s)";
        if (!errors.empty()) error += ", the first: " + errors.front().to_string();
        return LoadOutcome::Failed;
    }
    loads_seen_ = scenes.loads_completed();
    return LoadOutcome::Loaded;
}

HeadlessRun::Stop HeadlessRun::step() {
    world_->step(setup_.dt_s);
    ++frames_;
    collect_sounds();
    if (SceneManager* scenes = world_->find_service<SceneManager>();
        scenes && scenes->loads_completed() != loads_seen_)
        loads_seen_ = scenes->loads_completed();
    if (setup_.hash) hash_ = fold_hash(hash_, hash_world_state(*world_));
    // Quit is tested before the limit, so a game that quits on the very frame that passes the
    // limit counts as Quit.
    if (App* a = world_->find_service<App>(); a && a->quit_requested()) return stop_ = Stop::Quit;
    // The limit must be passed, not just reached: with steps of 0.5 s and a limit of 1 s, frame 2
    // goes on and frame 3 stops. The small margin absorbs rounding.
    if (simulated_s() > setup_.limit_s + 1e-9) return stop_ = Stop::TimeLimit;
    return stop_ = Stop::None;
}

double HeadlessRun::simulated_s() const {
    // Multiplying the count avoids the rounding error that adding dt each frame would pile up.
    return static_cast<double>(frames_) * setup_.dt_s;
}

void HeadlessRun::collect_sounds() {
    Sound* s = world_->find_service<Sound>();
    if (!s) return;
    const auto& log = s->log();
    // The log keeps only the newest calls; read what came since the last look, oldest first.
    size_t first = log.size();
    while (first > 0 && log[first - 1].seq > sound_seq_) --first;
    // With sound_seq_ at 7 and entries 5 to 9 in the log, the walk back ends at entry 8, and this
    // loop reads 8 and 9. An entry without a clip still moves sound_seq_ on.
    for (size_t i = first; i < log.size(); ++i) {
        const std::string& clip = log[i].clip;
        if (!clip.empty() && clip_set_.insert(clip).second) clips_.push_back(clip);
        sound_seq_ = log[i].seq;
    }
}

bool HeadlessRun::heard(std::string_view clip) const {
    return clip_set_.count(std::string(clip)) > 0;
}

}  // namespace app

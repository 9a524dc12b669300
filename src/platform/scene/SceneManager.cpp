/*
 * Finds scene files, replaces the running scene and spawns templates, with SceneBuilder making
 * staged objects that are then adopted or discarded here. set_scenes_dir() has to come first, as
 * it fills the build list in which names and indexes are looked up. A load asked for during a
 * frame is only noted and runs from on_end_of_frame(); otherwise it runs at once. The old scene is
 * removed only after the new one has been built without errors, so a failed load leaves it
 * running.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectData.h"
#include "platform/core/World.h"
#include "platform/core/WorldDetail.h"

namespace platform {

SceneManager::SceneManager(World& world) : Service(world) {}

SceneManager& scenes() {
    World* w = World::current();
    assert(w && "no world");
    return w->service<SceneManager>();
}

SceneObject spawn(std::string_view template_name, const Vec3& position, const Quat& rotation,
                  SceneObject parent) {
    return scenes().spawn(template_name, position, rotation, parent);
}

// The template folder is switched before the build list is read, so templates can be found even
// when this returns false. layers.json is optional, and a broken one is logged without failing the
// call.
bool SceneManager::set_scenes_dir(std::filesystem::path dir) {
    dir_ = std::move(dir);
    templates_.set_dir(dir_ / "templates");
    build_list_.clear();
    std::error_code ec;  // a path the system refuses (too long...) is a missing file, not a throw
    if (std::filesystem::exists(dir_ / "layers.json", ec)) {
        const std::string err = Layers::load(dir_ / "layers.json");
        if (!err.empty()) log_error("scenes: ", err, "; the built-in layer names stay");
    }
    const auto file = dir_ / kBuildListFile;
    std::string err;
    auto j = read_json_file(file, err);
    if (!j) {
        log_error("scenes: ", file.string(), ": ", err, "; no scene can be loaded by index");
        return false;
    }
    if (!j->is_object() || !j->contains("scenes") || !(*j)["scenes"].is_array()) {
        log_error("scenes: ", file.string(), ": expected {\"scenes\": [names in build order]}");
        return false;
    }
    for (const Json& n : (*j)["scenes"]) {
        if (!n.is_string()) {
            // Every entry before this one added exactly one name, so the list's size is the index
            // of the bad entry. The list is then emptied, so that indexes work for all scenes or
            // for none.
            log_error("scenes: ", file.string(), ": scenes[", build_list_.size(),
                      "] must be a scene name");
            build_list_.clear();
            return false;
        }
        build_list_.push_back(n.get<std::string>());
    }
    return true;
}

// Climbs from the executable's folder through at most 8 folders, counting the first. A candidate
// has to hold the build list, so an unrelated folder called "scenes" is passed by.
std::optional<std::filesystem::path> SceneManager::find_scenes_dir(
    const std::filesystem::path& exe) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::weakly_canonical(exe, ec).parent_path();
    for (int up = 0; up < 8 && !dir.empty(); ++up) {
        for (const auto& candidate : {dir / "scenes", dir / "share" / "mechashift" / "scenes"})
            if (std::filesystem::exists(candidate / kBuildListFile, ec)) return candidate;
        // The top folder is its own parent; without this stop it would be searched again until the
        // count ran out.
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return std::nullopt;
}

// Gives the first position if a name is listed twice, and -1 if it is not listed.
int SceneManager::build_index_of(std::string_view name) const {
    auto it = std::find(build_list_.begin(), build_list_.end(), name);
    return it == build_list_.end() ? -1 : static_cast<int>(it - build_list_.begin());
}

// A name in the build list wins over a file path of the same text. Its file is not checked here,
// so a listed scene without a file fails only when it is read.
std::optional<std::filesystem::path> SceneManager::file_for(std::string_view name_or_path,
                                                            std::string& scene_name) const {
    const std::string s(name_or_path);
    if (build_index_of(s) >= 0) {
        scene_name = s;
        return dir_ / (s + kSceneSuffix);
    }
    // A path to a scene file (tests, tools).
    std::error_code ec;  // a path the system refuses (too long...) is a missing file, not a throw
    // ".json" has 5 characters, so the size test asks for at least one more in front of it.
    if (s.size() > 5 && s.ends_with(".json") && std::filesystem::exists(s, ec)) {
        std::filesystem::path p(s);
        scene_name = p.filename().string();
        if (scene_name.ends_with(kSceneSuffix))
            scene_name.resize(scene_name.size() - std::string_view(kSceneSuffix).size());
        return p;
    }
    return std::nullopt;
}

// Looks the name up before deferring, so an unknown scene fails at once. During a frame, true
// means only that the request was noted: the file is read later and can still fail, and a second
// request replaces the first.
bool SceneManager::load(std::string_view name_or_path) {
    std::string name;
    if (!file_for(name_or_path, name)) {
        log_error("scenes: no scene '", name_or_path,
                  "' in the build list (", (dir_ / kBuildListFile).string(), ")");
        return false;
    }
    if (world().in_frame()) {
        pending_ = std::string(name_or_path);
        return true;
    }
    return load_now(name_or_path);
}

bool SceneManager::load(int build_index) {
    if (build_index < 0 || build_index >= static_cast<int>(build_list_.size())) {
        log_error("scenes: no scene with build index ", build_index, " (the build list has ",
                  build_list_.size(), ")");
        return false;
    }
    return load(build_list_[build_index]);
}

bool SceneManager::reload() {
    if (current_name_.empty()) {
        log_error("scenes: reload asked before any scene was loaded");
        return false;
    }
    // This is the text the scene was asked for by, not its shortened name, so a scene loaded by
    // path can be loaded again without being in the build list.
    return load(current_source_);
}

bool SceneManager::load_now(std::string_view name_or_path) {
    std::string name;
    auto file = file_for(name_or_path, name);
    if (!file) {
        log_error("scenes: no scene '", name_or_path, "'");
        return false;
    }
    last_errors_.clear();
    std::string err;
    auto doc = read_json_file(*file, err);
    if (!doc) {
        last_errors_.push_back({file->string(), "", "", err});
    } else {
        SceneBuilder builder(world(), templates_);
        auto roots = builder.build_scene(*doc, file->string());
        if (roots) {
            // The new scene is certain from here on. Old objects go first, then the sections are
            // applied, then the new roots are adopted, so the new objects enter a world that
            // already has their settings. Clearing the request before all this keeps one that a
            // hook queues during the change.
            pending_.reset();
            // Unload: everything not kept goes, with its hooks.
            for (SceneObject r : world().roots())
                if (ObjectData* d = r.data(); d && !d->keep_across_loads) world().destroy_immediate(r);
            for (auto& [key, handler] : SceneBuilder::sections())
                if (doc->contains(key)) handler(world(), (*doc)[key], true);
            world().clock().mark_level_loaded();
            current_name_ = name;
            // The temporary copy matters on reload(), where name_or_path is a view of
            // current_source_ itself.
            current_source_ = std::string(name_or_path);
            current_file_ = *file;
            ++loads_;
            // Comes after the name, file and load count are set, so code that runs as the objects
            // enter sees the new scene as the current one.
            detail::WorldAccess::adopt_all(world(), *roots);
            detail::WorldAccess::announce_scene_loaded(world());
            log_info("scenes: loaded '", name, "' (", roots->size(), " root objects)");
            return true;
        }
        last_errors_ = builder.errors();
    }
    pending_.reset();
    for (const LoadError& e : last_errors_) log_error("scene load: ", e.to_string());
    log_error("scenes: '", name, "' was not loaded; the current scene goes on");
    return false;
}

void SceneManager::on_end_of_frame() {
    if (!pending_) return;
    // Copied out first, because load_now() takes only a view of the name and resets pending_ while
    // still using it.
    const std::string name = *pending_;
    pending_.reset();
    load_now(name);
}

// The pose is set while the object is still staged, so that it does not first appear where the
// template puts it. Those are local values, which under a parent would mean the parent's space, so
// with a parent the same pose is set again as a world pose after adopting.
SceneObject SceneManager::spawn(std::string_view template_name, const Vec3& position,
                                const Quat& rotation, SceneObject parent) {
    SceneBuilder builder(world(), templates_);
    SceneObject root = builder.build_template(template_name);
    if (!root) {
        for (const LoadError& e : builder.errors()) log_error("spawn: ", e.to_string());
        return {};
    }
    ObjectData* d = root.data();
    d->local_position = position;
    d->local_rotation = glm::normalize(rotation);
    d->mark_pose_dirty();
    detail::WorldAccess::adopt(world(), root, parent);
    // root is tested again because the object may be gone by the time adopt() returns.
    if (parent && root) root.set_position_and_rotation(position, rotation);
    return root;
}

bool SceneManager::template_exists(std::string_view name) {
    std::string err;
    return templates_.get(name, err) != nullptr;
}

// Runs a full build just for its errors. The roots are discarded instead of adopted and the
// section handlers are only asked to check, so the current scene is not replaced.
std::vector<LoadError> SceneManager::check_scene_file(const std::filesystem::path& file) {
    std::string err;
    auto doc = read_json_file(file, err);
    if (!doc) return {{file.string(), "", "", err}};
    SceneBuilder builder(world(), templates_);
    auto roots = builder.build_scene(*doc, file.string());
    if (roots)
        for (SceneObject r : *roots) detail::WorldAccess::discard_staged(world(), r);
    return builder.errors();
}

std::vector<LoadError> SceneManager::check_template(std::string_view name) {
    SceneBuilder builder(world(), templates_);
    SceneObject root = builder.build_template(name);
    if (root) detail::WorldAccess::discard_staged(world(), root);
    return builder.errors();
}

// A listed scene without a file is a warning, dropped if `warnings` is null, and not an error.
// Scene files in the folder are checked whether listed or not, and each template is then built by
// itself, so one that no scene uses is covered too.
std::vector<LoadError> SceneManager::check_all(std::vector<std::string>* warnings) {
    std::vector<LoadError> out;
    std::error_code ec;
    for (const std::string& name : build_list_)
        if (!std::filesystem::exists(dir_ / (name + kSceneSuffix), ec) && warnings)
            warnings->push_back("scene '" + name + "' (build index " +
                                std::to_string(build_index_of(name)) + ") has no file yet");
    std::vector<std::filesystem::path> files;
    // The error_code forms throughout: a folder that turns unreadable mid-listing is a finding.
    std::filesystem::directory_iterator it(dir_, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_regular_file(kind) && it->path().filename().string().ends_with(kSceneSuffix))
            files.push_back(it->path());
    }
    if (ec)
        out.push_back(LoadError{dir_.string(), "", "", "cannot list the scenes folder: " + ec.message()});
    // Sorted so that the errors come in the same order on every run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        auto errs = check_scene_file(f);
        out.insert(out.end(), errs.begin(), errs.end());
    }
    for (const std::string& t : templates_.names()) {
        auto errs = check_template(t);
        out.insert(out.end(), errs.begin(), errs.end());
    }
    return out;
}

}  // namespace platform

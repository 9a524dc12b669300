#pragma once
// The scene manager: the build list (index -> scene name), loading by name or build index,
// reloading, spawning templates. A load asked for during a frame happens at its end; objects
// kept across loads survive it. A scene that fails to load leaves the current one running.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Service.h"
#include "platform/scene/SceneFile.h"

namespace platform {

class SceneManager : public Service {
public:
    static constexpr const char* kBuildListFile = "build.json";
    static constexpr const char* kSceneSuffix = ".scene.json";

    /// The world's scene manager (world.service<SceneManager>()): no folder, no scene yet.
    explicit SceneManager(World& world);
    int order() const override { return 1000; }  // the load is the very last thing of a frame
    void on_end_of_frame() override;

    /// Folder with the scene files, build.json and templates/. Reads the build list.
    bool set_scenes_dir(std::filesystem::path dir);
    /// The folder set_scenes_dir took; empty before.
    const std::filesystem::path& scenes_dir() const { return dir_; }
    /// The scenes folder beside the program's install or build tree, or none.
    static std::optional<std::filesystem::path> find_scenes_dir(const std::filesystem::path& exe);

    /// The scene names of the build list, by build index.
    const std::vector<std::string>& build_list() const { return build_list_; }
    /// The build index of a scene name; -1 when the build list does not have it.
    int build_index_of(std::string_view name) const;

    /// Loads a scene by build-list name or by file path; deferred to the end of the frame when
    /// called during one. False (and an error logged) when the scene is not known.
    bool load(std::string_view name_or_path);
    /// The same by build index; false (error logged) for an index outside the build list.
    bool load(int build_index);
    /// Loads the current scene again.
    bool reload();
    /// Loads at once, even inside a frame. True when the scene loaded; errors are logged.
    bool load_now(std::string_view name_or_path);

    /// The name of the scene loaded last; empty before the first load.
    const std::string& current_name() const { return current_name_; }
    /// The file the current scene was loaded from (empty before the first load).
    const std::filesystem::path& current_file() const { return current_file_; }
    /// Its build index; -1 for a scene outside the build list (a file loaded by path).
    int current_index() const { return build_index_of(current_name_); }
    /// Scene loads that succeeded so far.
    int loads_completed() const { return loads_; }
    /// Whether a load waits for the end of the frame.
    bool load_pending() const { return pending_.has_value(); }

    /// Copies a template into the scene at a pose; null (error logged) when it fails to load.
    SceneObject spawn(std::string_view template_name, const Vec3& position, const Quat& rotation,
                      SceneObject parent = {});
    /// Whether a template of that name loads (it is read and kept on first use).
    bool template_exists(std::string_view name);
    /// The templates read so far, by name.
    TemplateLibrary& templates() { return templates_; }

    /// Validates a scene file without touching the world's scene; returns its errors.
    std::vector<LoadError> check_scene_file(const std::filesystem::path& file);
    /// Validates a template; returns its errors.
    std::vector<LoadError> check_template(std::string_view name);
    /// Every scene file of the folder, every template and the build list. Warnings (scenes of
    /// the build list that have no file yet) go to `warnings`.
    std::vector<LoadError> check_all(std::vector<std::string>* warnings = nullptr);

    /// The errors of the last failed load.
    const std::vector<LoadError>& last_errors() const { return last_errors_; }

private:
    std::optional<std::filesystem::path> file_for(std::string_view name_or_path,
                                                  std::string& scene_name) const;

    std::filesystem::path dir_;
    std::vector<std::string> build_list_;
    TemplateLibrary templates_;

    std::string current_name_;
    std::string current_source_;  // what load() was given: a build-list name or a file path
    std::filesystem::path current_file_;
    std::optional<std::string> pending_;
    std::vector<LoadError> last_errors_;
    int loads_ = 0;
};

/// Shorthands for game code: the current world's scene manager.
SceneManager& scenes();
/// Copies a template into the current world's scene.
SceneObject spawn(std::string_view template_name, const Vec3& position, const Quat& rotation,
                  SceneObject parent = {});

}  // namespace platform

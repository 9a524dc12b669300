/*
 * Loads a scene behind a progress screen, as a small state machine stepped by on_update. A request
 * picks the scene or its fallback and starts the filling; once the bar reaches its pre-load mark,
 * the scene manager is asked for the scene. An update that still finds the request pending treats
 * it as failed, and every failure goes back to idle with the screen hidden, so a new request can
 * be made.
 */
#include "platform/kits/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {
// The bar fills to here while the screen is up; the rest is the load itself.
constexpr float kFilledBeforeLoad = 0.9f;

// True only for a scene that is in the build list and has its file; a file system error counts as
// no file instead of throwing.
bool has_file(const SceneManager& scenes, const std::string& name) {
    if (scenes.build_index_of(name) < 0) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(
        scenes.scenes_dir() / (name + SceneManager::kSceneSuffix), ec);
}
}  // namespace

void SceneLoader::describe(Type<SceneLoader>& t) {
    t.field("loading_screen", &SceneLoader::loading_screen)
        .field("progress_bar", &SceneLoader::progress_bar)
        .field("progress_text", &SceneLoader::progress_text)
        .field("min_show_s", &SceneLoader::min_show_s)
        .field("fallback_scene", &SceneLoader::fallback_scene)
        .op("load_scene", &SceneLoader::load_scene);
}

void SceneLoader::load_scene(std::string name) {
    if (loading()) {
        log_warning("SceneLoader on '", object().path(), "': already loading '", target_, "'; '",
                    name, "' ignored");
        return;
    }
    const SceneManager& scenes = world().service<SceneManager>();
    // A name outside the build list also counts as having no file, so it falls back too. When the
    // fallback has no file either, the name stays and the check below decides.
    if (!has_file(scenes, name) && !fallback_scene.empty() && has_file(scenes, fallback_scene)) {
        log_info("SceneLoader: the scene '", name, "' has no file yet; loading '", fallback_scene,
                 "' instead");
        name = fallback_scene;
    }
    if (scenes.build_index_of(name) < 0) {
        log_error("SceneLoader on '", object().path(), "': no scene '", name,
                  "' in the build list; nothing loaded");
        return;
    }
    target_ = std::move(name);
    state_ = State::Filling;
    loading_screen.set_active(true);
    show_progress(0.0f);
}

void SceneLoader::on_update() {
    if (state_ == State::Idle) return;
    if (state_ == State::Requested) {
        // Still here a frame after the request: the load failed (the scene manager said why).
        give_up("the scene did not load");
        return;
    }
    const float span_s = std::isfinite(min_show_s) && min_show_s > 0.0f ? min_show_s : 0.0f;
    // Unscaled time keeps the bar moving while game time is frozen. With min_show_s = 1, a frame
    // of 0.25 s adds 0.225, so the load is requested on the fourth update; a span of zero gets
    // there on the first.
    const float step = span_s > 0.0f ? world().clock().unscaled_delta_time() / span_s : 1.0f;
    show_progress(std::min(kFilledBeforeLoad, progress_ + step * kFilledBeforeLoad));
    if (progress_ < kFilledBeforeLoad) return;
    state_ = State::Requested;
    if (!world().service<SceneManager>().load(target_)) {
        give_up("the scene manager refused it");
        return;
    }
    show_progress(1.0f);
}

void SceneLoader::show_progress(float p) {
    progress_ = std::clamp(p, 0.0f, 1.0f);
    if (progress_bar) progress_bar->fill_amount = progress_;
    if (progress_text)
        progress_text->text =
            "Loading " + std::to_string(static_cast<int>(std::lround(progress_ * 100.0f))) + "%";
}

void SceneLoader::give_up(const std::string& why) {
    // Logged before target_ is cleared, as the message names it.
    log_error("SceneLoader on '", object().path(), "': loading '", target_, "' failed: ", why);
    state_ = State::Idle;
    target_.clear();
    show_progress(0.0f);
    loading_screen.set_active(false);
}

MS_REGISTER_TYPE(SceneLoader);

}  // namespace platform

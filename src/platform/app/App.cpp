/*
 * Keeps the application state the game asks about and hands accepted addresses to an external
 * opener process. open_url checks and records an address, then launch starts a child whose pid
 * stays in children_ until reap collects its exit status, without blocking at the end of a frame
 * or blocking in wait_for_openers. Failed starts and failed exits share one counter. The screen
 * and quality setters correct or refuse values out of range.
 */
#include "platform/app/App.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/app/UrlCheck.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

extern char** environ;

namespace platform {

// The config is read here, so DeploymentConfig::set_default_file has to be called before the
// service is built to affect it.
App::App(World& world) : Service(world), config_(DeploymentConfig::load_default()) {}

App::~App() {
    // Openers normally end at once; one still running is left to init rather than block here.
    reap(false);
}

void App::use_config(DeploymentConfig config) {
    config_ = std::move(config);
    ++config_revision_;
}

bool App::open_url(std::string_view url) {
    if (std::string err = check_openable_url(url); !err.empty()) {
        log_error("app: not opening \"", printable_for_log(url), "\": the address ", err);
        return false;
    }
    // Recorded before launching, and the result stays true when the opener cannot start; that
    // failure is logged and counted for wait_for_openers.
    opened_.emplace_back(url);
    if (desktop_) launch(opened_.back());
    return true;
}

bool App::launch(const std::string& url) {
    // No shell: the address travels as one argument, whatever characters it holds.
    std::vector<char*> argv = {const_cast<char*>(opener_.c_str()), const_cast<char*>(url.c_str()),
                               nullptr};
    // The browser must not inherit the game's files and sockets (settings database, downloads).
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns the error number itself instead of setting errno,
    // hence strerror(rc).
    const int rc = posix_spawnp(&pid, opener_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        ++failed_openers_;
        log_error("app: could not start ", opener_, " to open \"", printable_for_log(url),
                  "\": ", std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void App::reap(bool wait) {
    for (auto it = children_.begin(); it != children_.end();) {
        int status = 0;
        pid_t r;
        do {
            // With WNOHANG a result of 0 means the child still runs; a wait interrupted by a
            // signal is retried.
            r = waitpid(*it, &status, wait ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == 0) {
            ++it;
            continue;
        }
        // Only exit code 0 is success: death by a signal counts as a failure and logs -1. When r
        // is below 0 there is no status to judge, so the pid is dropped uncounted.
        if (r > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            ++failed_openers_;
            log_error("app: ", opener_, " could not open an address (exit status ",
                      WIFEXITED(status) ? WEXITSTATUS(status) : -1, ")");
        }
        it = children_.erase(it);
    }
}

int App::wait_for_openers() {
    reap(true);
    const int failed = failed_openers_;
    failed_openers_ = 0;
    return failed;
}

void App::on_end_of_frame() {
    if (!children_.empty()) reap(false);
}

void App::set_screen_size(int width, int height) {
    if (width < 1 || height < 1) {
        log_warning("app: screen size ", width, " x ", height, " refused; it stays ", width_, " x ",
                    height_);
        return;
    }
    width_ = width;
    height_ = height;
    // Discards any earlier safe area, so after a resize set_safe_area has to be called again.
    safe_area_ = {0.0f, 0.0f, float(width), float(height)};
}

void App::set_safe_area(ScreenRect a) {
    auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    const float w = float(width_), h = float(height_);
    // Position first, then size within what is left: x 100 and width 1900 on a 1920 pixel screen
    // give width 1820.
    const float x = std::clamp(finite(a.x), 0.0f, w);
    const float y = std::clamp(finite(a.y), 0.0f, h);
    safe_area_ = {x, y, std::clamp(finite(a.width), 0.0f, w - x),
                  std::clamp(finite(a.height), 0.0f, h - y)};
}

void App::set_display_scale(float scale) {
    if (!std::isfinite(scale) || scale <= 0.0f) {
        log_warning("app: display scale ", scale, " refused; 1 is used");
        scale = 1.0f;
    }
    scale_ = scale;
}

void App::set_quality_level(int level, bool apply_expensive_changes) {
    if (level < 0 || level >= kQualityLevelCount) {
        const int clamped = std::clamp(level, 0, kQualityLevelCount - 1);
        log_warning("app: quality level ", level, " does not exist (0 to ", kQualityLevelCount - 1,
                    "); level ", clamped, " is used");
        level = clamped;
    }
    // Must be worked out before quality_level_ changes, or the preset would be compared with
    // itself. When anti-aliasing stays the same, an earlier pending flag is left alone.
    const bool costly =
        quality_presets()[level].anti_aliasing != quality_presets()[quality_level_].anti_aliasing;
    quality_level_ = level;
    if (costly) expensive_pending_ = !apply_expensive_changes;
}

App& app() {
    World* w = World::current();
    assert(w && "app() needs a live world");
    return w->service<App>();
}

}  // namespace platform

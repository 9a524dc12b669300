/*
 * Checks how run_window turns a start down: without a display it returns a code of its own and
 * logs a warning, and for bad options it returns the failure code with exactly one error. The
 * display variables stay unset throughout, so the bad options have to be noticed before the
 * display is looked for, or those rows would get the no-display code instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "app/window/WindowApp.h"
#include "platform/core/Log.h"

using namespace platform;
using namespace frontend;

namespace {

/// Unsets environment variables for the test's length and puts them back after.
class WithoutEnv {
public:
    explicit WithoutEnv(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            const char* v = std::getenv(n);
            // The value is copied before unsetenv, which may invalidate getenv's pointer. An unset
            // variable is kept as nullopt, apart from one set to an empty string, so the
            // destructor does not create it.
            saved_.push_back({n, v ? std::optional<std::string>(v) : std::nullopt});
            unsetenv(n);
        }
    }
    ~WithoutEnv() {
        for (auto& [n, v] : saved_)
            if (v) setenv(n.c_str(), v->c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(RunWindow, AnswersNoDisplayAndBadOptionsBeforeOpeningAnything) {
    Log::set_stderr(false);
    LogCapture log;
    WithoutEnv no_display({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    const std::filesystem::path scenes = std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "scenes";

    WindowOptions o;
    o.scenes_dir = scenes;
    EXPECT_EQ(run_window(o), kWindowNoDisplay);  // the caller then runs headless
    EXPECT_TRUE(log.contains(LogLevel::Warning, "no display"));

    struct Case {
        const char* what;
        std::function<void(WindowOptions&)> change;
    };
    const Case cases[] = {
        {"game mode 7", [](WindowOptions& w) { w.mode = 7; }},
        {"character 6", [](WindowOptions& w) { w.character = 6; }},
        {"negative dt", [](WindowOptions& w) { w.dt_s = -0.1f; }},
        {"no scenes folder", [](WindowOptions& w) { w.scenes_dir = "/nonexistent/scenes"; }},
        {"screenshot into a missing folder", [](WindowOptions& w) { w.screenshot = "/nonexistent/a.png"; }},
    };
    for (const Case& c : cases) {
        WindowOptions bad;
        // Starts from a valid folder, so the row's change is the one thing wrong.
        bad.scenes_dir = scenes;
        c.change(bad);
        // Keeps the error count below to this row alone.
        log.clear();
        EXPECT_EQ(run_window(bad), kWindowFailed) << c.what;
        EXPECT_EQ(log.count(LogLevel::Error), 1) << c.what;
    }
    Log::set_stderr(true);
}

}  // namespace

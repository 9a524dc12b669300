#pragma once
// The application as the game sees it: opening a URL, quitting, the application id and device
// model, the screen (size, safe area, display scale) and the rendering-quality presets. Headless
// by default; a window front end sets the screen and lets URLs reach the desktop's browser.
#include <sys/types.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/DeploymentConfig.h"
#include "platform/app/QualityPreset.h"
#include "platform/core/Service.h"

namespace platform {

/// A rectangle in screen pixels, origin at the bottom-left corner.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

class App : public Service {
public:
    static constexpr int kDefaultScreenWidth = 1920;
    static constexpr int kDefaultScreenHeight = 1080;
    static constexpr int kDefaultQualityLevel = 3;

    /// Reads the deployment config with DeploymentConfig::load_default().
    explicit App(World& world);
    ~App() override;
    void on_end_of_frame() override;

    // Deployment config.
    /// The config in use (the default file's, or the last use_config()); valid until use_config.
    const DeploymentConfig& config() const { return config_; }
    /// Replaces the deployment config (tests, the program's --config).
    void use_config(DeploymentConfig config);
    /// Counts use_config calls; services that cache what they read from the config compare it.
    int config_revision() const { return config_revision_; }

    /// The application's id (package name), from the deployment config.
    const std::string& application_id() const { return config_.application_id(); }
    /// The device model name, from the deployment config.
    const std::string& device_model() const { return config_.device_model(); }

    // URLs.
    /// Opens an https:, http: or market: address; anything else (javascript:, file:, empty,
    /// spaces or control characters) is refused with an error logged and returns false. Headless
    /// it is only recorded; in a desktop session the browser is started without a shell.
    bool open_url(std::string_view url);
    /// Every address open_url accepted, in order.
    const std::vector<std::string>& opened_urls() const { return opened_; }
    /// Front end: lets accepted addresses reach the desktop (never in tests).
    void set_desktop_session(bool on) { desktop_ = on; }
    /// Whether accepted addresses reach the desktop (false unless the front end said so).
    bool desktop_session() const { return desktop_; }
    /// The program started with the address as its one argument (default "xdg-open").
    void set_url_opener(std::string program) { opener_ = std::move(program); }
    /// Engine: waits for the started openers to finish; returns how many failed.
    int wait_for_openers();

    // Quitting.
    /// Asks the program to end after this frame; the runner reads quit_requested().
    void quit() { quit_ = true; }
    /// True once quit() was called; nothing clears it.
    bool quit_requested() const { return quit_; }

    // Screen.
    /// The screen size in pixels (kDefaultScreenWidth x kDefaultScreenHeight until the front end
    /// sets it); always at least 1.
    int screen_width() const { return width_; }
    int screen_height() const { return height_; }
    /// Front end: the window's size in pixels; the safe area becomes the whole screen. A size
    /// below 1 pixel is refused (warning) and the old size kept.
    void set_screen_size(int width, int height);
    /// The part of the screen not covered by notches and rounded corners.
    const ScreenRect& safe_area() const { return safe_area_; }
    /// Front end: the safe area, clipped to the screen (a zero width is kept as it is).
    void set_safe_area(ScreenRect area);
    /// Pixels per design point (1 on a plain desktop screen).
    float display_scale() const { return scale_; }
    /// Front end: a scale that is not a positive number is refused (warning) and 1 kept.
    void set_display_scale(float scale);

    // Rendering quality.
    /// The preset in use, 0..5 (kDefaultQualityLevel until set), and its settings.
    int quality_level() const { return quality_level_; }
    const QualityPreset& quality() const { return quality_presets()[quality_level_]; }
    /// Picks a preset 0..5 (out of range: warning and the nearest one). Without
    /// apply_expensive_changes the costly parts (anti-aliasing) wait until the renderer can
    /// rebuild its targets, see expensive_changes_pending().
    void set_quality_level(int level, bool apply_expensive_changes = true);
    /// True while a preset change's costly parts have not been applied yet.
    bool expensive_changes_pending() const { return expensive_pending_; }
    /// Renderer: the costly parts have been applied.
    void clear_expensive_changes() { expensive_pending_ = false; }

private:
    bool launch(const std::string& url);
    void reap(bool wait);

    DeploymentConfig config_;
    int config_revision_ = 0;
    std::vector<std::string> opened_;
    bool desktop_ = false;
    std::string opener_ = "xdg-open";
    std::vector<pid_t> children_;
    int failed_openers_ = 0;
    bool quit_ = false;
    int width_ = kDefaultScreenWidth;
    int height_ = kDefaultScreenHeight;
    ScreenRect safe_area_{0.0f, 0.0f, float(kDefaultScreenWidth), float(kDefaultScreenHeight)};
    float scale_ = 1.0f;
    int quality_level_ = kDefaultQualityLevel;
    bool expensive_pending_ = false;
};

/// The current world's app service.
App& app();

}  // namespace platform

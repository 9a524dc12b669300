#pragma once
// One window session: the SDL window and GL context, the world with its first scene, and the
// frame loop's parts (input, sound, the 3D view, the 2D layer, overlays, screenshots). run_window
// drives one; tests and the benchmark drive one frame by frame.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/window/PngWriter.h"
#include "app/window/PointerRouter.h"
#include "app/window/SceneView.h"
#include "app/window/UiLayout.h"
#include "app/window/WindowApp.h"

struct SDL_Window;
union SDL_Event;

namespace platform {
class World;
}
namespace app {
class DataFolderLock;
}

namespace frontend {

class AudioOutput;
class ModelCache;
class SceneRenderer;
class SpriteBatch;
class UiPainter;

class WindowSession {
public:
    struct Timing {
        double step_ms = 0.0;  // the world's frame (game logic, physics)
        double draw_ms = 0.0;  // building and drawing the view, before the swap
        double frame_ms = 0.0; // whole frame, swap included
    };

    explicit WindowSession(WindowOptions options);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    /// Opens the window and loads the first scene: kWindowOk, kWindowFailed or
    /// kWindowNoDisplay (logged).
    int open();
    /// One frame: events, the autoplay hook, the world's step, sound, drawing, the swap. False
    /// when the program should end (window closed, the game quit, the frame count reached).
    bool frame();
    /// Draws the current state again without stepping the world (benchmarks).
    void draw_only();

    platform::World& world() { return *world_; }
    /// What the last frame drew.
    const UiFrame& ui() const { return ui_; }
    const SceneFrame& scene_frame() const { return scene_; }
    /// Keeps the picture of the next drawn frame (read before it is shown).
    void capture_next_frame() { capture_ = true; }
    const std::optional<Pixels>& captured() const { return captured_; }
    int64_t frames_drawn() const { return frames_drawn_; }
    /// The 3D view's renderer (its last frame's figures) and the models it has read.
    SceneRenderer& scene_renderer() { return *renderer_; }
    ModelCache& models() { return *models_; }
    const Timing& last_timing() const { return timing_; }
    int drawable_width() const { return width_; }
    int drawable_height() const { return height_; }
    bool audio_open() const;

private:
    int open_window();
    bool start_world();
    void handle_event(const SDL_Event& e);
    void pointer_down(int64_t id, float x, float y, int button);
    void pointer_move(int64_t id, float x, float y);
    void pointer_up(int64_t id, float x, float y);
    void release_pointers();
    void update_movement_axes();
    void set_fire(bool mouse, bool held);
    void draw();
    /// Clears to the plain backdrop of the loading and notice screens and begins a 2D batch
    /// over the window's pixels; returns the text scale (1 at 720 pixels high).
    float begin_plain_screen();
    void draw_loading(const std::string& what, float progress);
    /// Shows a message that ends the session (a few seconds, or until a key or close).
    void show_notice(const std::string& text);
    void add_overlays();
    Pixels read_pixels() const;
    void save_f12_screenshot(const Pixels& p);
    void refresh_size();

    WindowOptions o_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdl_started_ = false;
    bool store_installed_ = false;
    std::unique_ptr<app::DataFolderLock> data_lock_;  // held while the session saves there
    bool vsync_ = false;
    int width_ = 0, height_ = 0;            // drawable pixels
    float pixel_ratio_x_ = 1.0f, pixel_ratio_y_ = 1.0f;  // drawable / window coordinates

    std::unique_ptr<platform::World> world_;
    std::unique_ptr<ModelCache> models_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<SpriteBatch> sprites_;
    std::unique_ptr<UiPainter> painter_;
    std::unique_ptr<AudioOutput> audio_;
    SceneView view_;
    SceneFrame scene_;
    UiFrame ui_;

    // Input.
    PointerRouter pointers_;
    std::map<int, bool> move_keys_;  // scancode -> held
    bool fire_by_key_ = false, fire_by_mouse_ = false, fire2_by_mouse_ = false;

    // Overlays and timing.
    bool help_ = false, fps_ = false, f12_ = false;
    bool capture_ = false;
    std::optional<Pixels> captured_;
    bool quit_ = false;
    int64_t frames_drawn_ = 0;
    uint64_t last_counter_ = 0;
    Timing timing_;
    double fps_smoothed_ = 0.0;
};

}  // namespace frontend

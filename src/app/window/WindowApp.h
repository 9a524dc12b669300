#pragma once
// The window front end's entry point: a desktop window (SDL2, OpenGL 3.3 core) that runs the
// same scenes and game code as the headless runner. The window is one more input source and a
// view of what the scene holds. See docs/window.md.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace platform {
class World;
}

namespace frontend {

/// Debug shapes: colliders and stand-ins drawn in side colours. Auto: while the scene has no
/// shown renderer.
enum class DebugShapes { Auto, On, Off };

struct WindowOptions {
    std::filesystem::path scenes_dir;  // empty: the scenes folder beside the program
    std::filesystem::path data_dir;    // settings and F12 screenshots; empty: the default folder
    std::filesystem::path assets_dir;  // sounds/, textures/; empty: "assets" beside the scenes
    /// First scene (build-list name or file). Empty: "GamePlay" when a mode, level or character
    /// is given, else the first scene of the build list that has a file.
    std::string scene;
    int mode = 0;       // 1..6, written to the progress record's GameMode before loading
    int level = 0;      // 1.., written to Level
    int character = 0;  // 1..5, written to Itemselected
    uint64_t seed = 1;
    /// Seconds per frame; 0 steps the world by the real frame time (clamped by the engine).
    float dt_s = 0.0f;
    /// Frames to run, then end (0: until the window closes or the game quits).
    int frames = 0;
    /// With frames: the last frame is saved here as a PNG.
    std::filesystem::path screenshot;
    int width = 1280;
    int height = 720;
    bool vsync = true;
    /// Lets the game's open_url reach the desktop's browser (tests switch it off).
    bool open_urls = true;
    DebugShapes debug_shapes = DebugShapes::Auto;
    /// Called once the world exists, before the first scene loads (the program adds what a run
    /// straight into a level needs).
    std::function<void(platform::World&)> setup;
    /// Called with the first scene's name just before it loads (the run-long objects of the
    /// splash scene for a window that opens elsewhere).
    std::function<void(platform::World&, const std::string& scene)> before_first_scene;
    /// Called every frame before the world steps (the autoplay bot feeds input here).
    std::function<void(platform::World&)> autoplay;
};

inline constexpr int kWindowOk = 0;
inline constexpr int kWindowFailed = 1;     // bad options, or the first scene did not load
inline constexpr int kWindowNoDisplay = 4;  // no display (or no OpenGL 3.3): run headless

/// Opens the window and plays until it is closed, the game quits or `frames` have run. Returns
/// kWindowOk, kWindowFailed or kWindowNoDisplay; every failure is logged in one line.
int run_window(const WindowOptions& options);

}  // namespace frontend

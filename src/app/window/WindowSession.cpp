/*
 * Runs the game in a desktop window: it opens SDL and OpenGL, builds the world, then loops over
 * input, world step, sound and drawing. open() must succeed before frame() does anything, and
 * frame() returns false when the run is over. Events are tested against ui_, the 2D layer built by
 * the previous draw, so a press meets what the player saw. Positions are in drawable pixels
 * throughout, which is why refresh_size() keeps the size and the mouse ratios current. The loading
 * and notice screens draw and swap by themselves, outside the normal draw().
 */
#include "app/window/WindowSession.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/DataFolderLock.h"
#include "app/window/AdOverlay.h"
#include "app/window/AudioOutput.h"
#include "app/window/FontFile.h"
#include "app/window/Gl.h"
#include "app/window/KeyMap.h"
#include "app/window/ModelCache.h"
#include "app/window/SceneRenderer.h"
#include "app/window/SpriteBatch.h"
#include "app/window/UiPainter.h"
#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/files/Files.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"
#include "progress/Preferences.h"

namespace frontend {

namespace {

// Finger ids have their sign bit cleared in handle_event(), so no finger can share this id.
constexpr int64_t kMousePointer = -1;
constexpr float kMouseAxisPerPixel = 0.1f;   // "Mouse X" / "Mouse Y" per pixel moved
constexpr float kWheelAxisPerNotch = 0.1f;   // "Mouse ScrollWheel" per wheel notch
// Used by frame() when the swap does not wait for the screen, so that the loop does not take a
// whole processor core.
constexpr int kCapFpsWithoutVsync = 240;

// One entry is one row of the F1 card. add_overlays() sizes the card from the number of entries
// and the widest text, so a new row needs no other change.
const char* const kHelp[] = {
    "W A S D / arrows   move",
    "mouse   look        wheel   zoom",
    "left button / Space   fire        right button   Fire2",
    "E   robot / car        T   fly",
    "1   first-person view        Left Shift   run",
    "R  U  M  I  F   form and weapon keys",
    "Escape   game menu (air combat)",
    "F1 help    F2 debug shapes    F3 frame rate    F12 screenshot",
};

/// Calls a draw callback just before a scene load that was asked for during the frame, which
/// happens at the frame's end (the scene manager's order is 1000).
class LoadingScreenHook : public platform::Service {
public:
    explicit LoadingScreenHook(platform::World& w) : Service(w) {}
    int order() const override { return 999; }
    void on_end_of_frame() override {
        // find_service() may give null, so a world without a scene manager draws nothing here.
        auto* scenes = world().find_service<platform::SceneManager>();
        if (draw && scenes && scenes->load_pending()) draw();
    }
    std::function<void()> draw;
};

// Milliseconds since a performance counter reading. With a frequency of 10,000,000 ticks per
// second, 160,000 ticks make 16 ms.
double ms_since(uint64_t start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// A variable that is set but empty counts as not set.
bool env_set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

/// Whether `p` is a regular file; an error other than its absence (no permission, a name too
/// long) is logged as `what`'s and counts as no file.
bool is_file_or_log(const std::filesystem::path& p, const char* what) {
    std::error_code ec;
    const bool yes = std::filesystem::is_regular_file(p, ec);
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
        platform::log_error("window: cannot look at ", what, " ", p.string(), ": ", ec.message());
    return yes;
}

// The same for a folder. An absent folder gives a silent false, so the caller has to log its own
// message.
bool is_folder_or_log(const std::filesystem::path& p, const char* what) {
    std::error_code ec;
    const bool yes = std::filesystem::is_directory(p, ec);
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
        platform::log_error("window: cannot look at ", what, " ", p.string(), ": ", ec.message());
    return yes;
}

// Takes the names in build-list order and returns the first whose file exists. An empty string
// means none has one, which start_world() turns into a failure.
std::string first_scene_with_file(const platform::SceneManager& scenes) {
    for (const std::string& name : scenes.build_list())
        if (is_file_or_log(scenes.scenes_dir() / (name + platform::SceneManager::kSceneSuffix), "the scene file"))
            return name;
    return {};
}

}  // namespace

// Only keeps the options; open() does the work that can fail.
WindowSession::WindowSession(WindowOptions options) : o_(std::move(options)) {}

// Also cleans up after an open() that stopped halfway, so each part is tested before it is
// released. The order matters: world, sound, GL objects, context, window, then SDL itself.
WindowSession::~WindowSession() {
    // The world first: its components still talk to the services and the sound.
    world_.reset();
    audio_.reset();
    if (context_) {
        // GL objects can only be deleted while their context is current, so the three shutdowns
        // come before the context goes.
        SDL_GL_MakeCurrent(window_, context_);
        if (painter_) painter_->shutdown();
        if (sprites_) sprites_->shutdown();
        if (renderer_) renderer_->shutdown();
        SDL_GL_DeleteContext(context_);
    }
    painter_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (sdl_started_) SDL_Quit();
    // Only a store that start_world() installed is taken out again; without a data folder the
    // settings are left as they were.
    if (store_installed_) {
        platform::SettingsStore::uninstall();
        Preferences::DropInstance();
    }
}

bool WindowSession::audio_open() const { return audio_ && audio_->is_open(); }

// Checks and completes the options in o_, then opens the window and starts the world. The window
// comes first because start_world() draws a loading screen and passes the drawable size to the
// world. Bad options give kWindowFailed, a missing display or driver kWindowNoDisplay.
int WindowSession::open() {
    // Check what the caller gave before touching the desktop.
    if (o_.mode && (o_.mode < 1 || o_.mode > 6)) {
        platform::log_error("window: game mode ", o_.mode, " is not 1..6");
        return kWindowFailed;
    }
    // Zero means not given, here and for the mode, and start_world() then leaves the stored value
    // alone.
    if (o_.character && (o_.character < 1 || o_.character > 5)) {
        platform::log_error("window: character ", o_.character, " is not 1..5");
        return kWindowFailed;
    }
    // Comparisons with NaN are false, so only the isfinite() test stops a NaN dt. A dt of 0 passes
    // and selects real time.
    if (o_.level < 0 || o_.frames < 0 || o_.dt_s < 0.0f || o_.dt_s > 1.0f || !std::isfinite(o_.dt_s)) {
        platform::log_error("window: level, frames and dt must not be negative (dt at most 1 s)");
        return kWindowFailed;
    }
    // The picture is taken on the last frame, and frame() knows a last frame only when a count is
    // set, so 0 becomes 1.
    if (!o_.screenshot.empty() && o_.frames == 0) o_.frames = 1;
    // A bare name such as shot.png has an empty parent path and skips the folder check.
    if (!o_.screenshot.empty() && !o_.screenshot.parent_path().empty() &&
        !is_folder_or_log(o_.screenshot.parent_path(), "the screenshot's folder")) {
        platform::log_error("window: no folder ", o_.screenshot.parent_path().string(), " for the screenshot");
        return kWindowFailed;
    }
    // An odd size is corrected, not refused: a width of 50 becomes 160.
    o_.width = std::clamp(o_.width, 160, 8192);
    o_.height = std::clamp(o_.height, 120, 8192);
    if (o_.scenes_dir.empty()) {
        std::error_code ec;
        // On Linux this link points to the running program, the starting point for finding the
        // scenes folder beside it.
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) platform::log_error("window: cannot read /proc/self/exe: ", ec.message());
        else if (auto found = platform::SceneManager::find_scenes_dir(self)) o_.scenes_dir = *found;
    }
    if (o_.scenes_dir.empty() || !is_folder_or_log(o_.scenes_dir, "the scenes folder")) {
        platform::log_error("window: no scenes folder (", o_.scenes_dir.string(), "); give one with --scenes-dir");
        return kWindowFailed;
    }
    // With scenes in game/scenes the assets are looked for in game/assets.
    if (o_.assets_dir.empty()) o_.assets_dir = o_.scenes_dir.parent_path() / "assets";
    if (const int rc = open_window(); rc != kWindowOk) return rc;
    return start_world() ? kWindowOk : kWindowFailed;
}

// Each failure here returns kWindowNoDisplay, so the caller can choose to run headless. What was
// already created stays in the members for the destructor to release.
int WindowSession::open_window() {
    // SDL would fall back to an off-screen driver; a person needs a real display.
    if (!env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY") && !env_set("SDL_VIDEODRIVER")) {
        platform::log_warning("window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return kWindowNoDisplay;
    }
    // Touch is handled as touch; SDL must not turn it into mouse clicks as well.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        platform::log_warning("window: no display (", SDL_GetError(), ")");
        return kWindowNoDisplay;
    }
    // Set at once, so that SDL_Quit() also runs when one of the later steps fails.
    sdl_started_ = true;
    // These attributes take effect only for windows and contexts created after them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high DPI allowed, the drawable can have more pixels than the window has units;
    // refresh_size() works out the ratio.
    window_ = SDL_CreateWindow("Mechashift", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o_.width,
                               o_.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        platform::log_warning("window: no display (cannot open a window: ", SDL_GetError(), ")");
        return kWindowNoDisplay;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        platform::log_warning("window: no OpenGL 3.3 core context (", SDL_GetError(), ")");
        return kWindowNoDisplay;
    }
    SDL_GL_MakeCurrent(window_, context_);
    const char* missing = nullptr;
    // The GL functions are looked up through the current context, so this has to follow
    // SDL_GL_MakeCurrent() and come before the first gl call.
    if (!gl.load(&missing)) {
        platform::log_warning("window: the OpenGL driver lacks ", missing);
        return kWindowNoDisplay;
    }
    // SDL returns 0 when the driver accepts the interval. If it refuses, vsync_ stays false and
    // frame() applies its own cap instead.
    vsync_ = o_.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!o_.vsync) SDL_GL_SetSwapInterval(0);

    std::string err;
    models_ = std::make_unique<ModelCache>(o_.assets_dir / "models");
    // view_ holds a plain pointer, so models_ must stay alive for as long as view_ builds scenes.
    view_.models = models_.get();
    renderer_ = std::make_unique<SceneRenderer>();
    sprites_ = std::make_unique<SpriteBatch>();
    // The sprite batch is not tried when the renderer fails, so err holds the message of the first
    // failure.
    if (!renderer_->init(o_.assets_dir / "textures", err) || !sprites_->init(err)) {
        platform::log_warning("window: OpenGL setup failed: ", err);
        return kWindowNoDisplay;
    }
    // A missing font is not fatal. The painter exists either way, because draw() and the overlays
    // call it to measure text.
    painter_ = std::make_unique<UiPainter>();
    if (auto font = find_ui_font())
        painter_->init(*font);
    else
        platform::log_warning("window: DejaVu Sans not found (install fonts-dejavu-core); texts are not drawn");
    // start_world() needs the size for the first loading screen and for App.
    refresh_size();
    last_counter_ = SDL_GetPerformanceCounter();
    return kWindowOk;
}

// The save folder is locked and its settings store installed before the world exists, so nothing
// in the world runs against another store. Mode, level and character are written before the first
// scene loads, so that the scene can read them. False leaves a partly built session for the
// destructor.
bool WindowSession::start_world() {
    if (!o_.data_dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o_.data_dir, ec);
        // Two games on one save would overwrite each other's coins: the second one says so.
        data_lock_ = std::make_unique<app::DataFolderLock>(o_.data_dir);
        if (!data_lock_->held()) {
            platform::log_error("window: ", data_lock_->error());
            show_notice(data_lock_->error());
            return false;
        }
        platform::SettingsStore::install(
            std::make_unique<platform::SettingsStore>(o_.data_dir / platform::SettingsStore::file_name));
        // Comes after the install, so that the next Preferences::Instance() starts with the new
        // store in place.
        Preferences::DropInstance();
        store_installed_ = true;
    }
    world_ = std::make_unique<platform::World>(o_.seed);
    platform::World& w = *world_;
    auto& scenes = w.service<platform::SceneManager>();
    const std::filesystem::path& dir = o_.scenes_dir;
    if (!scenes.set_scenes_dir(dir)) {
        platform::log_error("window: the scenes folder ", dir.string(), " has no usable build list");
        return false;
    }
    if (!o_.data_dir.empty()) w.service<platform::Files>().set_data_dir(o_.data_dir);
    auto& app = w.service<platform::App>();
    app.set_desktop_session(o_.open_urls);
    // refresh_size() ran before there was a world and could not pass the size on, so it is done
    // here.
    app.set_screen_size(width_, height_);
    // The callback captures this, which holds because the destructor drops the world before
    // anything the callback uses. The 0.6 is a fixed bar position, not measured progress.
    w.service<LoadingScreenHook>().draw = [this] { draw_loading("", 0.6f); };

    audio_ = std::make_unique<AudioOutput>(o_.assets_dir / "sounds");
    // The result is not looked at: the game starts without sound too, and audio_open() tells which
    // it is.
    audio_->open();
    if (o_.setup) o_.setup(w);

    std::string scene = o_.scene;
    // Any one of the three is enough to choose GamePlay, but an explicit scene name wins. Level 3
    // alone writes Level(3), leaves the other two values and loads GamePlay.
    if (o_.mode || o_.level || o_.character) {
        Preferences& p = Preferences::Instance();
        if (o_.mode) p.GameMode(o_.mode);
        if (o_.level) p.Level(o_.level);
        if (o_.character) p.Itemselected(o_.character);
        if (scene.empty()) scene = "GamePlay";
    }
    if (scene.empty()) scene = first_scene_with_file(scenes);
    if (scene.empty()) {
        platform::log_error("window: no scene of the build list has a file in ", dir.string());
        return false;
    }
    if (o_.before_first_scene) o_.before_first_scene(w, scene);
    // Shown before load_now(), because no other picture is presented until the first frame().
    draw_loading(scene, 0.15f);
    if (!scenes.load_now(scene)) {
        platform::log_error("window: the scene '", scene, "' did not load (see the errors above)");
        return false;
    }
    // Starts the clock again, or a load of three seconds would be handed to the world as a first
    // step of three seconds.
    last_counter_ = SDL_GetPerformanceCounter();
    return true;
}

// Reads the size in pixels and in window units. A 1280 wide window with a 2560 pixel drawable
// gives a ratio of 2, so a mouse x of 100 becomes 200. A size of zero becomes 1, which keeps later
// divisions by it defined.
void WindowSession::refresh_size() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    SDL_GetWindowSize(window_, &ww, &wh);
    width_ = std::max(1, dw);
    height_ = std::max(1, dh);
    pixel_ratio_x_ = ww > 0 ? static_cast<float>(width_) / static_cast<float>(ww) : 1.0f;
    pixel_ratio_y_ = wh > 0 ? static_cast<float>(height_) / static_cast<float>(wh) : 1.0f;
    if (world_) world_->service<platform::App>().set_screen_size(width_, height_);
}

// Plays one frame: events, world step, sound, drawing, pictures, swap and pacing. False ends the
// run, because of a close, the game's own quit or the last counted frame.
bool WindowSession::frame() {
    if (!world_ || !window_) return false;  // open() failed
    const uint64_t frame_start = SDL_GetPerformanceCounter();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle_event(e);
    if (quit_) return false;
    // After the events, so that a resize in this frame counts for both the step and the drawing.
    refresh_size();
    platform::World& w = *world_;
    if (o_.autoplay) o_.autoplay(w);

    const double real_s = static_cast<double>(frame_start - last_counter_) /
                          static_cast<double>(SDL_GetPerformanceFrequency());
    last_counter_ = frame_start;
    // A fixed dt makes each step the same length however long the frame really took.
    const float dt = o_.dt_s > 0.0f ? o_.dt_s : static_cast<float>(std::max(0.0, real_s));
    const uint64_t step_start = SDL_GetPerformanceCounter();
    w.step(dt);
    timing_.step_ms = ms_since(step_start);
    if (audio_) audio_->update(w);
    // A quit asked for during the step ends the run before this frame is drawn.
    if (w.service<platform::App>().quit_requested()) return false;

    // The count goes up only after the swap. With frames at 3, the frame that starts with
    // frames_drawn_ at 2 is the last.
    const bool last = o_.frames > 0 && frames_drawn_ + 1 >= o_.frames;
    const uint64_t draw_start = SDL_GetPerformanceCounter();
    draw();
    timing_.draw_ms = ms_since(draw_start);
    // The pixels are read before the swap, since the back buffer's contents are undefined after
    // it. One read serves all three requests.
    if (capture_ || f12_ || (last && !o_.screenshot.empty())) {
        gl.Finish();
        Pixels p = read_pixels();
        if (f12_) save_f12_screenshot(p);
        if (last && !o_.screenshot.empty()) {
            std::string err;
            if (write_png(o_.screenshot, p, err))
                platform::log_info("window: screenshot saved to ", o_.screenshot.string());
            else
                platform::log_error("window: screenshot ", o_.screenshot.string(), " not saved: ", err);
        }
        // Last use of p, because the move empties it.
        if (capture_) captured_ = std::move(p);
        capture_ = f12_ = false;
    }
    SDL_GL_SwapWindow(window_);
    ++frames_drawn_;
    timing_.frame_ms = ms_since(frame_start);
    // A run with a fixed dt or a frame count goes as fast as it can. Otherwise the budget is 1000
    // / 240, about 4.17 ms: a frame that took 1.5 ms waits 2 ms, as the fraction is cut off.
    if (!vsync_ && o_.frames == 0 && o_.dt_s == 0.0f) {
        const double budget_ms = 1000.0 / kCapFpsWithoutVsync;
        if (timing_.frame_ms < budget_ms) SDL_Delay(static_cast<Uint32>(budget_ms - timing_.frame_ms));
    }
    // Measures again so that the delay is included. The first value is taken as it is, later ones
    // count for a tenth: one frame at 30 after a steady 60 shows 57.
    const double fps = timing_.frame_ms > 0.0 ? 1000.0 / ms_since(frame_start) : 0.0;
    fps_smoothed_ = fps_smoothed_ == 0.0 ? fps : fps_smoothed_ * 0.9 + fps * 0.1;
    return !last;
}

// Draws and presents without events or a world step, and does not count towards frames_drawn_.
void WindowSession::draw_only() {
    if (!world_ || !window_) return;
    draw();
    SDL_GL_SwapWindow(window_);
}

// Input -------------------------------------------------------------------------------------

void WindowSession::handle_event(const SDL_Event& e) {
    platform::Input& in = world_->service<platform::Input>();
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT:
            // The key and button releases may go to another window once focus is lost, so
            // everything held is let go here.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                in.release_all();  // the device keyboard too
                move_keys_.clear();
                fire_by_key_ = fire_by_mouse_ = fire2_by_mouse_ = false;
                release_pointers();
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            // Key repeat would flip the F1, F2 and F3 switches over and over while the key is
            // held.
            if (down && e.key.repeat) break;
            const SDL_Scancode sc = e.key.keysym.scancode;
            if (down) {
                if (sc == SDL_SCANCODE_F1) help_ = !help_;
                if (sc == SDL_SCANCODE_F2)
                    view_.debug_mode = view_.debug_on(*world_) ? DebugShapes::Off : DebugShapes::On;
                if (sc == SDL_SCANCODE_F3) fps_ = !fps_;
                if (sc == SDL_SCANCODE_F12) f12_ = true;
            }
            const std::string_view name = key_name(sc);
            if (!name.empty()) {
                // The desktop keyboard works the virtual keys and the device keyboard alike.
                in.set_key(name, down);
                in.device().set_key(name, down);
            }
            // fire_by_key_ is set first because set_fire() reads it; its false only says that the
            // mouse state is unchanged.
            if (sc == SDL_SCANCODE_SPACE) {
                fire_by_key_ = down;
                set_fire(false, down);
            }
            switch (sc) {
                case SDL_SCANCODE_W: case SDL_SCANCODE_A: case SDL_SCANCODE_S: case SDL_SCANCODE_D:
                case SDL_SCANCODE_UP: case SDL_SCANCODE_DOWN: case SDL_SCANCODE_LEFT: case SDL_SCANCODE_RIGHT:
                    move_keys_[sc] = down;
                    update_movement_axes();
                    break;
                default: break;
            }
            break;
        }
        case SDL_MOUSEMOTION:
            // While the mouse pointer is on a control, its motion does not reach the look axes.
            // SDL's y grows downwards, so y is negated: 20 pixels up gives +2.0.
            if (!pointers_.on_control(kMousePointer)) {
                in.add_axis_delta("Mouse X", static_cast<float>(e.motion.xrel) * kMouseAxisPerPixel);
                in.add_axis_delta("Mouse Y", -static_cast<float>(e.motion.yrel) * kMouseAxisPerPixel);
            }
            pointer_move(kMousePointer, static_cast<float>(e.motion.x) * pixel_ratio_x_,
                         static_cast<float>(e.motion.y) * pixel_ratio_y_);
            break;
        case SDL_MOUSEBUTTONDOWN:
            pointer_down(kMousePointer, static_cast<float>(e.button.x) * pixel_ratio_x_,
                         static_cast<float>(e.button.y) * pixel_ratio_y_, e.button.button);
            break;
        case SDL_MOUSEBUTTONUP:
            // Only the left button works the 2D layer. The right one releases Fire2, and only if
            // its own press set it.
            if (e.button.button == SDL_BUTTON_LEFT)
                pointer_up(kMousePointer, static_cast<float>(e.button.x) * pixel_ratio_x_,
                           static_cast<float>(e.button.y) * pixel_ratio_y_);
            if (e.button.button == SDL_BUTTON_RIGHT && fire2_by_mouse_) {
                fire2_by_mouse_ = false;
                in.set_button("Fire2", false);
            }
            break;
        case SDL_MOUSEWHEEL:
            in.add_axis_delta("Mouse ScrollWheel", e.wheel.preciseY * kWheelAxisPerNotch);
            break;
        case SDL_FINGERDOWN:
            // Finger positions run from 0 to 1 over the window, so they are scaled by the drawable
            // size and need no pixel ratio. The mask keeps the id from ever being negative.
            pointer_down(static_cast<int64_t>(e.tfinger.fingerId) & 0x7fffffffffffffff,
                         e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_),
                         SDL_BUTTON_LEFT);
            break;
        case SDL_FINGERMOTION:
            pointer_move(static_cast<int64_t>(e.tfinger.fingerId) & 0x7fffffffffffffff,
                         e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_));
            break;
        case SDL_FINGERUP:
            pointer_up(static_cast<int64_t>(e.tfinger.fingerId) & 0x7fffffffffffffff,
                       e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_));
            break;
        default: break;
    }
}

// Works out both axes from all held keys, not from the last event. D with Right gives 1, not 2; W
// with S gives 0; letting go of D while Right is held keeps 1.
void WindowSession::update_movement_axes() {
    auto held = [&](SDL_Scancode a, SDL_Scancode b) {
        return (move_keys_.count(a) && move_keys_[a]) || (move_keys_.count(b) && move_keys_[b]);
    };
    platform::Input& in = world_->service<platform::Input>();
    const float h = (held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT) ? 1.0f : 0.0f) -
                    (held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT) ? 1.0f : 0.0f);
    const float v = (held(SDL_SCANCODE_W, SDL_SCANCODE_UP) ? 1.0f : 0.0f) -
                    (held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN) ? 1.0f : 0.0f);
    in.set_axis("Horizontal", h);
    in.set_axis("Vertical", v);
}

// Fire1 is held while either source holds it, so releasing the mouse button with Space still down
// keeps firing.
void WindowSession::set_fire(bool mouse, bool held) {
    if (mouse) fire_by_mouse_ = held;
    world_->service<platform::Input>().set_button("Fire1", fire_by_key_ || fire_by_mouse_);
}

// A press is offered to the advert first, then to the 2D layer, and only then to the game. Of the
// pointers only the mouse fires; a finger outside the controls does not.
void WindowSession::pointer_down(int64_t id, float x, float y, int button) {
    if (AdOverlay::press(*world_, ui_, x, y)) return;  // an advert covers the game
    if (button == SDL_BUTTON_LEFT) {
        // Nothing of the 2D layer there: the press goes to the game.
        if (!pointers_.down(ui_, id, x, y) && id == kMousePointer) set_fire(true, true);
        return;
    }
    // Fire2 starts only where the 2D layer has nothing under the pointer.
    if (id == kMousePointer && button == SDL_BUTTON_RIGHT && !hit_test(ui_, x, y)) {
        fire2_by_mouse_ = true;
        world_->service<platform::Input>().set_button("Fire2", true);
    }
}

void WindowSession::pointer_move(int64_t id, float x, float y) {
    pointers_.move(ui_, id, x, y);
}

void WindowSession::pointer_up(int64_t id, float x, float y) {
    if (pointers_.up(ui_, *world_, id, x, y) && id == kMousePointer) set_fire(true, false);
}

void WindowSession::release_pointers() {
    pointers_.release_all();
}

// Drawing -----------------------------------------------------------------------------------

void WindowSession::add_overlays() {
    // ui_ is built afresh for each draw, so the overlays are added each time and never have to be
    // removed.
    const float s = ui_.scale;
    auto line = [&](std::string text, float x, float y, int px, TextAnchor align, float w) {
        UiElement e;
        e.kind = UiKind::Text;
        e.text = std::move(text);
        e.font_px = px;
        e.align = align;
        e.rect = {x, y, w, static_cast<float>(px) * 1.3f};
        ui_.elements.push_back(std::move(e));
    };
    if (fps_) {
        char buf[128];
        // draw() runs before its own time is stored, so the step time is this frame's, while the
        // draw time and the frame rate come from the one before.
        std::snprintf(buf, sizeof(buf), "%.0f fps   step %.2f ms   draw %.2f ms", fps_smoothed_,
                      timing_.step_ms, timing_.draw_ms);
        line(buf, 0.0f, 4.0f * s, static_cast<int>(16 * s), TextAnchor::UpperCenter, static_cast<float>(width_));
    }
    if (help_) {
        const int px = static_cast<int>(std::lround(20 * s));
        const float lh = static_cast<float>(px) * 1.5f;
        float widest = 0.0f;
        for (const char* l : kHelp) widest = std::max(widest, painter_->measure(l, px).x);
        // At scale 1 the eight rows of 30 pixels and a margin of 20 above and below make 280
        // pixels. The 48 in the width is 24 on each side.
        const float w = widest + 48.0f * s, h = lh * static_cast<float>(std::size(kHelp)) + 40.0f * s;
        const float x = (static_cast<float>(width_) - w) * 0.5f, y = (static_cast<float>(height_) - h) * 0.5f;
        UiElement card;
        card.kind = UiKind::PanelBack;
        card.color = Vec4(0.05f, 0.06f, 0.09f, 0.9f);
        card.rect = {x, y, w, h};
        ui_.elements.push_back(card);
        float ly = y + 20.0f * s;
        for (const char* l : kHelp) {
            line(l, x + 24.0f * s, ly, px, TextAnchor::UpperLeft, w);
            ly += lh;
        }
    }
}

// Builds the 3D scene and the 2D layer first, then draws 3D, minimap and 2D in that order, so the
// interface lies on top. It does not swap, which lets frame() read the pixels.
void WindowSession::draw() {
    gl.Viewport(0, 0, width_, height_);
    view_.build(*world_, scene_);
    ui_ = build_ui(*world_, width_, height_,
                   [this](std::string_view text, int px) { return painter_->measure(text, px); });
    add_overlays();
    AdOverlay::add(*world_, ui_);
    renderer_->draw(scene_, width_, height_);
    renderer_->draw_minimap(scene_, ui_.minimap, width_, height_, *sprites_);
    // Viewport and state are set again here, so the 2D pass does not depend on what the 3D and
    // minimap passes left behind.
    gl.Viewport(0, 0, width_, height_);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // One unit is one pixel, with the origin at the top left and y downwards, the same coordinates
    // that the pointer events use.
    sprites_->begin(glm::ortho(0.0f, static_cast<float>(width_), static_cast<float>(height_), 0.0f, -1.0f, 1.0f));
    painter_->draw(ui_, *sprites_);
    sprites_->flush();
    gl.Disable(GL_BLEND);
    // Follows the flush, because this can drop textures that the batch was still to draw.
    painter_->end_frame();
    renderer_->end_frame();
}

// Clears the screen and begins the sprite batch with blending on; the caller must flush, switch
// blending off and swap. Returns the layout scale: 1 at a height of 720, 1.5 at 1080 and never
// below 0.5.
float WindowSession::begin_plain_screen() {
    refresh_size();
    gl.Viewport(0, 0, width_, height_);
    gl.ClearColor(0.06f, 0.07f, 0.10f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    sprites_->begin(glm::ortho(0.0f, w, h, 0.0f, -1.0f, 1.0f));
    return std::max(0.5f, h / 720.0f);
}

// Uses neither scene_ nor ui_, so it works before a scene is loaded. It presents the picture
// itself, which stays up during the load that follows.
void WindowSession::draw_loading(const std::string& what, float progress) {
    const float s = begin_plain_screen();
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    const float bw = 420.0f * s, bh = 14.0f * s, bx = (w - bw) * 0.5f, by = h * 0.5f;
    sprites_->rect(sprites_->white(), bx, by, bw, bh, Vec4(1.0f, 1.0f, 1.0f, 0.15f));
    // The clamp keeps the bar inside its track. At scale 1 a progress of 0.15 fills 63 of the 420
    // pixels.
    sprites_->rect(sprites_->white(), bx, by, bw * std::clamp(progress, 0.0f, 1.0f), bh,
                   Vec4(0.35f, 0.75f, 1.0f, 1.0f));
    const int px = static_cast<int>(std::lround(22 * s));
    painter_->text(*sprites_, what.empty() ? "Loading..." : "Loading " + what + "...", px,
                   {0.0f, by - 44.0f * s, w, 30.0f * s}, TextAnchor::MiddleCenter, Vec4(1.0f));
    sprites_->flush();
    gl.Disable(GL_BLEND);
    SDL_GL_SwapWindow(window_);
}

// Has its own event loop because it is shown when the world could not start and frame() would
// return at once. It blocks until a key, a click, a close or the time limit.
void WindowSession::show_notice(const std::string& text) {
    constexpr Uint32 kShow_ms = 6000;
    // Two lines at the first "; ": the message is one log line, too wide for one screen line.
    const size_t cut = text.find("; ");
    // Without a separator, cut is npos and the whole text becomes the first line. For "a; b" the
    // cut is 1 and the second line starts at 3.
    const std::string first = text.substr(0, cut);
    const std::string second = cut == std::string::npos ? std::string() : text.substr(cut + 2);
    // A run with a frame count does not wait: the limit is already reached after the first pass,
    // so the notice is drawn once.
    const Uint32 until = SDL_GetTicks() + (o_.frames > 0 ? 0 : kShow_ms);
    for (bool done = false; !done;) {
        const float s = begin_plain_screen();
        const float w = static_cast<float>(width_), h = static_cast<float>(height_);
        const int px = static_cast<int>(std::lround(20 * s));
        painter_->text(*sprites_, first, px, {0.0f, h * 0.5f - 40.0f * s, w, 30.0f * s},
                       TextAnchor::MiddleCenter, Vec4(1.0f, 0.8f, 0.4f, 1.0f));
        painter_->text(*sprites_, second, px, {0.0f, h * 0.5f, w, 30.0f * s},
                       TextAnchor::MiddleCenter, Vec4(1.0f));
        sprites_->flush();
        gl.Disable(GL_BLEND);
        if (!o_.screenshot.empty()) {
            std::string err;
            if (!write_png(o_.screenshot, read_pixels(), err))
                platform::log_error("window: screenshot: ", err);
        }
        SDL_GL_SwapWindow(window_);
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT || e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN)
                done = true;
        // The macro compares by difference, so it stays right when the 32-bit tick count wraps.
        if (SDL_TICKS_PASSED(SDL_GetTicks(), until)) done = true;
        // Redraws about 20 times a second, enough to follow a resize without keeping the processor
        // busy.
        if (!done) SDL_Delay(50);
    }
}

// Copies the back buffer into a picture of 4 bytes per pixel, so 1280 by 720 takes 3,686,400
// bytes. Needs a finished drawing that has not been swapped yet.
Pixels WindowSession::read_pixels() const {
    Pixels p;
    p.width = width_;
    p.height = height_;
    p.rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    std::vector<uint8_t> rows(p.rgba.size());
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadBuffer(GL_BACK);
    gl.ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL rows run bottom to top; pictures top to bottom, opaque.
    const size_t stride = static_cast<size_t>(width_) * 4;
    // Row 0 of a picture 720 high comes from GL row 719.
    for (int y = 0; y < height_; ++y)
        std::copy_n(rows.data() + static_cast<size_t>(height_ - 1 - y) * stride, stride, p.rgba.data() + y * stride);
    // Alpha is each fourth byte, from index 3. Blending can leave it below 255, which would make
    // the saved picture partly see-through.
    for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    return p;
}

// Encodes the picture and writes it through Files, so it lands under the game's data folder.
void WindowSession::save_f12_screenshot(const Pixels& p) {
    std::string err;
    auto bytes = encode_png(p, err);
    if (!bytes) {
        platform::log_error("window: screenshot not saved: ", err);
        return;
    }
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", std::localtime(&now));
    // The frame number tells apart two pictures taken within the same second.
    const std::string name = std::string("screenshots/mechashift-") + stamp + "-" +
                             std::to_string(frames_drawn_) + ".png";
    auto& files = world_->service<platform::Files>();
    if (files.write_bytes(name, *bytes))
        platform::log_info("window: screenshot saved to ", (files.data_dir() / name).string());
}

}  // namespace frontend

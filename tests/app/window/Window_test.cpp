// Real windows under Xvfb (ctest wraps this program in xvfb-run): the level drawn, the HUD's
// text on screen, a click on the pause button and a key press through SDL's own event queue.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/window/SceneRenderer.h"
#include "app/window/WindowSession.h"
#include "platform/adsdk/AdSdkA.h"
#include "platform/app/App.h"
#include "platform/app/DeploymentConfig.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/files/PngDecoder.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "progress/MyGameManager.h"
#include "support/Picture.h"
#include "support/WorldFixture.h"

using namespace platform;
using namespace frontend;

namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("MECHASHIFT_NO_XVFB") && !std::getenv("DISPLAY"))
            GTEST_SKIP() << "xvfb-run is not installed: the window tests need a display (install xvfb)";
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            GTEST_SKIP() << "no display: run through ctest (it uses xvfb-run) or under xvfb-run -a";
        Log::set_stderr(false);
        TypeRegistry::reset_statics();
    }
    void TearDown() override {
        session_.reset();
        TypeRegistry::reset_statics();
        Log::set_stderr(true);
    }

    WindowOptions options() {
        WindowOptions o;
        o.scenes_dir = std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "scenes";
        o.assets_dir = std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "assets";
        o.data_dir = temp_.path() / "data";
        o.mode = 2;
        o.level = 4;
        o.character = 1;
        o.dt_s = 1.0f / 15.0f;  // the intro's 3 s pass in 45 frames
        o.vsync = false;
        o.open_urls = false;
        o.setup = [](World& w) {
            w.service<App>().use_config(DeploymentConfig::from_json_text(
                R"({"application_id": "com.mechashift.test", "internet_check_url": "http://127.0.0.1:1/"})"));
            // These tests walk the menus and the level: no interstitial covers them.
            w.service<AdSdkA>().set_fill(AdKind::Interstitial, false);
        };
        return o;
    }

    /// Opens a session; false (with the log's warnings and errors as failures) when it fails.
    bool open(WindowOptions o) {
        session_ = std::make_unique<WindowSession>(std::move(o));
        if (session_->open() == kWindowOk) return true;
        for (const LogLine& l : log_.lines())
            if (l.level != LogLevel::Info) ADD_FAILURE() << l.text;
        return false;
    }
    WindowSession& session() { return *session_; }

    /// Frames until the level's HUD is up (play has started).
    void until_play(WindowSession& s) {
        SceneObject hud = s.world().find_path("Canvas/GamePlayPanel");
        for (int i = 0; i < 120 && !hud.active_in_hierarchy(); ++i) ASSERT_TRUE(s.frame());
        ASSERT_TRUE(hud.active_in_hierarchy());
        ASSERT_TRUE(s.frame());  // one frame drawn with the HUD
    }

    static void push_mouse(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(x);
        e.button.y = static_cast<int>(y);
        SDL_PushEvent(&e);
    }
    static void push_key(SDL_Scancode sc, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
        SDL_PushEvent(&e);
    }

    testing_support::TempDir temp_;
    LogCapture log_;
    std::unique_ptr<WindowSession> session_;
};

/// Pixels inside r (clipped) whose colour is within `tolerance` of c on every channel.
int pixels_near(const Pixels& p, const Rect& r, Vec4 c, int tolerance) {
    int n = 0;
    const int x0 = std::max(0, static_cast<int>(r.x)), y0 = std::max(0, static_cast<int>(r.y));
    const int x1 = std::min(p.width, static_cast<int>(r.x + r.width));
    const int y1 = std::min(p.height, static_cast<int>(r.y + r.height));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
            bool near = true;
            for (int k = 0; k < 3; ++k) near &= std::abs(px[k] - static_cast<int>(c[k] * 255.0f)) <= tolerance;
            n += near;
        }
    return n;
}

TEST_F(WindowTest, TheLevelIsDrawnWithItsHudText) {
    ASSERT_TRUE(open(options()));
    WindowSession& s = session();
    s.capture_next_frame();
    ASSERT_TRUE(s.frame());  // the intro: no HUD yet
    ASSERT_TRUE(s.captured());
    const Pixels before = *s.captured();
    for (int i = 0; i < 58; ++i) ASSERT_TRUE(s.frame());
    s.capture_next_frame();
    ASSERT_TRUE(s.frame());  // frame 60: 4 s into the level, play has started
    ASSERT_TRUE(s.captured());
    const Pixels& p = *s.captured();
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);

    // Not blank: the brightness varies across the picture (sky, ground, shapes, HUD).
    EXPECT_GT(testing_support::brightness_variance(p.rgba), 100.0);

    // The time and score texts are on screen where the layout put them, in their colour.
    for (const char* path : {"Canvas/GamePlayPanel/Time", "Canvas/GamePlayPanel/Score"}) {
        SceneObject o = s.world().find_path(path);
        ASSERT_TRUE(o.active_in_hierarchy()) << path;
        const UiElement* e = element_of(s.ui(), o);
        ASSERT_NE(e, nullptr) << path;
        ASSERT_FALSE(e->text.empty()) << path;
        EXPECT_GT(pixels_near(p, e->rect, e->color, 40), 20) << path << " '" << e->text << "'";
        // The same spot before the HUD showed holds (almost) none of them.
        EXPECT_LT(pixels_near(before, e->rect, e->color, 40), 5) << path;
    }
    EXPECT_FALSE(log_.contains(LogLevel::Error, "window:"));
    // The level's music and clicks have sound files; with a device they load without a word.
    if (s.audio_open()) {
        EXPECT_FALSE(log_.contains(LogLevel::Warning, "sound:"));
    }
}

// The level as shipped: the sun's shadow map darkens the ground beside the player's feet.
TEST_F(WindowTest, TheSunsShadowDarkensTheGroundUnderThePlayerInTheLevel) {
    ASSERT_TRUE(open(options()));
    WindowSession& s = session();
    until_play(s);
    const SceneObject player = s.world().find_with_tag("Player");
    ASSERT_TRUE(player);
    auto picture = [&](bool shadows) {
        s.scene_renderer().shadows = shadows;
        s.capture_next_frame();
        EXPECT_TRUE(s.frame());
        return s.captured() ? *s.captured() : Pixels{};
    };
    const Pixels plain = picture(false), shadowed = picture(true);
    ASSERT_EQ(shadowed.width, 1280);
    // Ground points within 3 m of the player's feet, where they show on screen.
    const SceneFrame& f = s.scene_frame();
    const glm::mat4 view_proj = f.camera.projection(1280.0f / 720.0f) * f.camera.view();
    const Vec3 feet = player.position();
    int seen = 0, darker = 0;
    for (float dx = -3.0f; dx <= 3.0f; dx += 0.25f)
        for (float dz = -3.0f; dz <= 3.0f; dz += 0.25f) {
            const Vec4 c = view_proj * Vec4(feet.x + dx, feet.y + 0.02f, feet.z + dz, 1.0f);
            if (c.w <= 0.0f) continue;
            const int x = static_cast<int>((c.x / c.w * 0.5f + 0.5f) * 1280.0f);
            const int y = static_cast<int>((0.5f - c.y / c.w * 0.5f) * 720.0f);
            if (x < 0 || y < 0 || x >= 1280 || y >= 720) continue;
            const size_t i = (static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 4;
            const int a = plain.rgba[i] + plain.rgba[i + 1] + plain.rgba[i + 2];
            const int b = shadowed.rgba[i] + shadowed.rgba[i + 1] + shadowed.rgba[i + 2];
            ++seen;
            darker += b < a * 0.8;
        }
    ASSERT_GT(seen, 200) << "the player's surroundings are not on screen";
    EXPECT_GT(darker, 15) << "no shadow on the ground around the player";
    EXPECT_GT(s.scene_renderer().stats().shadow_draw_calls, 0);
}

TEST_F(WindowTest, ARuntimeSpriteIsDrawnAsItsPicture) {
    ASSERT_TRUE(open(options()));
    WindowSession& s = session();
    until_play(s);
    // A downloaded icon, as the promotion panels make them: pure green, 8 x 8.
    Sprite icon;
    icon.width = icon.height = 8;
    for (int i = 0; i < 64; ++i) icon.rgba.insert(icon.rgba.end(), {0, 255, 0, 255});
    ASSERT_TRUE(s.world().service<Sprites>().set("TestIcon_0.png", icon));
    SceneObject o = s.world().create_object("Icon", s.world().find_path("Canvas/GamePlayPanel"));
    o.add_component<Image>()->sprite = "TestIcon_0.png";
    ASSERT_TRUE(s.frame());
    s.capture_next_frame();
    ASSERT_TRUE(s.frame());
    ASSERT_TRUE(s.captured());
    const UiElement* e = element_of(s.ui(), o);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->sprite, nullptr);
    const int inside = pixels_near(*s.captured(), e->rect, Vec4(0, 1, 0, 1), 30);
    EXPECT_GT(inside, static_cast<int>(e->rect.width * e->rect.height * 0.8f));

    // New pixels under the same name are uploaded again: now it is red.
    for (size_t i = 0; i < icon.rgba.size(); i += 4) icon.rgba[i] = 255, icon.rgba[i + 1] = 0;
    ASSERT_TRUE(s.world().service<Sprites>().set("TestIcon_0.png", icon));
    s.capture_next_frame();
    ASSERT_TRUE(s.frame());
    EXPECT_GT(pixels_near(*s.captured(), element_of(s.ui(), o)->rect, Vec4(1, 0, 0, 1), 30),
              inside * 9 / 10);
}

TEST_F(WindowTest, ClickingThePauseButtonPausesTheGame) {
    ASSERT_TRUE(open(options()));
    WindowSession& s = session();
    until_play(s);
    ASSERT_FALSE(MyGameManager::GamePaused);
    const UiElement* pause = element_of(s.ui(), s.world().find_path("Canvas/GamePlayPanel/Pause"));
    ASSERT_NE(pause, nullptr);
    const float x = pause->rect.x + pause->rect.width / 2, y = pause->rect.y + pause->rect.height / 2;

    // A click on open ground is a shot, not a pause.
    Vec2 ground(-1.0f);
    for (float gy = 360.0f; gy < 700.0f && ground.x < 0.0f; gy += 20.0f)
        for (float gx = 640.0f; gx > 0.0f && ground.x < 0.0f; gx -= 20.0f)
            if (!hit_test(s.ui(), gx, gy)) ground = {gx, gy};
    ASSERT_GE(ground.x, 0.0f);
    push_mouse(SDL_MOUSEBUTTONDOWN, ground.x, ground.y);
    ASSERT_TRUE(s.frame());
    EXPECT_TRUE(s.world().service<Input>().get_button("Fire1"));
    push_mouse(SDL_MOUSEBUTTONUP, ground.x, ground.y);
    ASSERT_TRUE(s.frame());
    EXPECT_FALSE(MyGameManager::GamePaused);

    push_mouse(SDL_MOUSEBUTTONDOWN, x, y);
    push_mouse(SDL_MOUSEBUTTONUP, x, y);
    ASSERT_TRUE(s.frame());
    EXPECT_TRUE(MyGameManager::GamePaused);
    EXPECT_EQ(s.world().clock().time_scale(), 0.0f);
    EXPECT_FALSE(s.world().service<Input>().get_button("Fire1"));  // the UI took the click
    ASSERT_TRUE(s.frame());
    EXPECT_TRUE(s.world().find_path("Canvas/PausePanel").active_in_hierarchy());
    // The pause menu is drawn over a dimmed view.
    bool backdrop = false;
    for (const UiElement& e : s.ui().elements) backdrop |= e.kind == UiKind::Backdrop;
    EXPECT_TRUE(backdrop);
}

TEST_F(WindowTest, KeysReachTheVirtualInputAndTheDeviceKeyboard) {
    ASSERT_TRUE(open(options()));
    WindowSession& s = session();
    ASSERT_TRUE(s.frame());
    Input& in = s.world().service<Input>();
    struct Case {
        SDL_Scancode scancode;
        const char* name;
    };
    const Case cases[] = {{SDL_SCANCODE_E, "E"},
                          {SDL_SCANCODE_T, "T"},
                          {SDL_SCANCODE_1, "1"},
                          {SDL_SCANCODE_LSHIFT, "LeftShift"},
                          {SDL_SCANCODE_ESCAPE, "Escape"}};
    for (const Case& c : cases) {
        push_key(c.scancode, true);
        ASSERT_TRUE(s.frame());
        EXPECT_TRUE(in.get_key_down(c.name)) << c.name;
        EXPECT_TRUE(in.device().get_key_down(c.name)) << c.name;
        ASSERT_TRUE(s.frame());
        EXPECT_TRUE(in.get_key(c.name)) << c.name;
        EXPECT_FALSE(in.get_key_down(c.name)) << c.name;
        push_key(c.scancode, false);
        ASSERT_TRUE(s.frame());
        EXPECT_TRUE(in.get_key_up(c.name)) << c.name;
    }
    push_key(SDL_SCANCODE_W, true);
    push_key(SDL_SCANCODE_LEFT, true);
    push_key(SDL_SCANCODE_SPACE, true);
    ASSERT_TRUE(s.frame());
    EXPECT_EQ(in.get_axis("Vertical"), 1.0f);
    EXPECT_EQ(in.get_axis("Horizontal"), -1.0f);
    EXPECT_TRUE(in.get_button_down("Fire1"));
    push_key(SDL_SCANCODE_W, false);
    ASSERT_TRUE(s.frame());
    EXPECT_EQ(in.get_axis("Vertical"), 0.0f);
}

TEST_F(WindowTest, TheScreenshotOptionWritesAPngAndEnds) {
    WindowOptions o = options();
    o.frames = 3;
    o.screenshot = temp_.path() / "shot.png";
    EXPECT_EQ(run_window(o), kWindowOk);
    std::ifstream in(o.screenshot, std::ios::binary);
    ASSERT_TRUE(in) << "no file " << o.screenshot;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string err;
    auto img = decode_png(bytes, err);
    ASSERT_TRUE(img) << err;
    EXPECT_EQ(img->width, 1280);
    EXPECT_EQ(img->height, 720);
}

// The start without arguments: the splash with its loading bar, then the main menu, where a
// new player closes the daily-reward panel and clicks on to the game-type screen.
TEST_F(WindowTest, TheSplashDrawsItsLoadingBarAndGoesOnToTheMenu) {
    WindowOptions o = options();
    o.scene = "Splash";
    o.mode = o.level = o.character = 0;  // the player chooses in the menu
    ASSERT_TRUE(open(o));
    WindowSession& s = session();
    auto& scenes = s.world().service<SceneManager>();
    EXPECT_EQ(scenes.current_name(), "Splash");
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(s.frame());
    const UiElement* bar = element_of(s.ui(), s.world().find_path("Canvas/LoadingScreen/Bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->value, 0.2f);
    EXPECT_LT(bar->value, 0.9f);
    for (int i = 0; i < 40 && scenes.current_name() == "Splash"; ++i) ASSERT_TRUE(s.frame());
    EXPECT_EQ(scenes.current_name(), "MainMenu");
    ASSERT_TRUE(s.frame());

    auto click = [&](const char* path) {
        const UiElement* b = element_of(s.ui(), s.world().find_path(path));
        ASSERT_NE(b, nullptr) << path << " is not drawn";
        const float x = b->rect.x + b->rect.width / 2, y = b->rect.y + b->rect.height / 2;
        push_mouse(SDL_MOUSEBUTTONDOWN, x, y);
        push_mouse(SDL_MOUSEBUTTONUP, x, y);
        ASSERT_TRUE(s.frame());
        ASSERT_TRUE(s.frame());  // drawn as it is now
    };
    EXPECT_EQ(element_of(s.ui(), s.world().find_path("Canvas/MainMenu/Play")), nullptr);
    click("Canvas/DailyReward/Claim");
    EXPECT_EQ(s.world().find_path("Canvas/MainMenu/Coins").get_component<Text>()->text, "0");
    click("Canvas/DailyReward/Close");
    EXPECT_TRUE(s.world().find_path("Canvas/MainMenu").active_in_hierarchy());
    EXPECT_EQ(s.world().find_path("Canvas/MainMenu/Coins").get_component<Text>()->text, "1000");
    click("Canvas/MainMenu/Play");
    EXPECT_TRUE(s.world().find_path("Canvas/GameType").active_in_hierarchy());
    EXPECT_FALSE(s.world().find_path("Canvas/MainMenu").active_in_hierarchy());
}

}  // namespace

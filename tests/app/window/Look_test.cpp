// The 3D view drawn for real under Xvfb, on a tiny scene built here: a model's silhouette moves
// through its clip, and the sun's shadow darkens the ground under an object.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "TestModel.h"
#include "app/window/Gl.h"
#include "app/window/GlUtil.h"
#include "app/window/ModelCache.h"
#include "app/window/SceneRenderer.h"
#include "app/window/SceneView.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ModelView.h"
#include "platform/render/Renderer.h"
#include "support/WorldFixture.h"

using namespace platform;
using namespace frontend;

namespace {

// Small enough to read back whole for every picture. The pixel counts expected below depend on
// this size, so changing it means choosing them anew.
constexpr int kW = 320, kH = 240;

// Each test gets its own hidden window, GL context and renderer, plus a world holding a grey
// ground and a sun. A test adds a camera and objects, calls draw, and judges the returned pixels
// by masks or mean brightness, not against stored pictures.
class LookTest : public testing_support::WorldFixture {
protected:
    /// Desktop GL 3.3 core, or OpenGL ES 3.0 (what a browser's WebGL 2 gives).
    virtual bool es() const { return false; }

    // The order matters: video first, then the context attributes, the window, the context, the GL
    // functions and last the renderer, which needs all of them. The world objects are added only
    // once drawing is possible.
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            GTEST_SKIP() << "no display: run through ctest (it uses xvfb-run) or under xvfb-run -a";
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // SDL reads these attributes when the window and context are created, so setting them
        // later would have no effect on this context.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es() ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es() ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("look", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        context_ = SDL_GL_CreateContext(window_);
        // A machine may lack OpenGL ES, so that case skips; a missing desktop context is a
        // failure.
        if (!context_ && es()) GTEST_SKIP() << "no OpenGL ES 3.0 context here: " << SDL_GetError();
        ASSERT_NE(context_, nullptr) << SDL_GetError();
        const char* missing = nullptr;
        ASSERT_TRUE(gl.load(&missing)) << missing;
        std::string error;
        ASSERT_TRUE(renderer_.init(temp_.path() / "textures", error)) << error;
        // Set only after init has succeeded, so TearDown does not shut down a renderer that never
        // started.
        started_ = true;
        std::filesystem::create_directories(temp_.path() / "models");
        view_.models = &cache_;

        SceneObject ground = world().create_object("Ground");
        auto* r = ground.add_component<Renderer>();
        r->shape = RenderShape::Plane;
        r->size = {60, 1, 60};
        r->own_material.set_color("_Color", {0.6f, 0.6f, 0.6f, 1.0f});
        SceneObject sun = world().create_object("Sun");
        // The up direction is +z because +y would be parallel to a straight-down look and leave
        // the turn about it undefined.
        sun.set_rotation(quat_look_rotation(Vec3(0, -1, 0), Vec3(0, 0, 1)));  // straight down
        sun.add_component<Light>();
    }
    // GoogleTest runs this even when SetUp skipped or failed part way, hence the checks. The
    // renderer goes first, while its context still exists, then the context, then the window.
    void TearDown() override {
        if (started_) renderer_.shutdown();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Each call adds another camera object and leaves earlier ones in the world, so a test calls
    // it once.
    void camera_at(Vec3 position, Vec3 target) {
        SceneObject cam = world().create_object("Cam");
        cam.set_position(position);
        cam.set_rotation(quat_look_rotation(target - position));
        cam.add_component<Camera>();
        camera_ = cam;
    }
    /// A robot showing `model` posed by its car conversion ("robot_to_car"), played by a 2 s
    /// "Convert" state as the rigs do; its animator, or null when the setup is refused.
    Animator* converting_robot(const char* model) {
        SceneObject robot = world().create_object("Robot");
        robot.add_component<Renderer>()->shape = RenderShape::Capsule;
        auto* view = robot.add_component<ModelView>();
        view->model = model;
        view->clip = "robot_to_car";
        AnimatorController c;
        AnimLayer layer;
        layer.states.push_back({"Convert", 2.0f, false, {}});
        c.layers.push_back(layer);
        auto* anim = robot.add_component<Animator>();
        return anim->set_controller(std::move(c)) ? anim : nullptr;
    }
    /// Draws the view and reads it back (rows bottom to top, RGBA).
    std::vector<uint8_t> draw() {
        // The frame is built anew from the world on every call, so changes made since the last
        // draw show. It stays in frame_, where brightness_at takes the camera from it.
        view_.build(world(), frame_);
        renderer_.draw(frame_, kW, kH);
        gl.Finish();
        std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
        // Rows are packed without padding, as the buffer has exactly kW * 4 bytes for each.
        gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.ReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    /// Mean brightness in a square around where `world_point` shows.
    float brightness_at(const std::vector<uint8_t>& px, Vec3 world_point) {
        // Projects the point with the camera of the last draw, so px has to come from that camera
        // too. Dividing by w gives -1 to 1, which is then mapped to pixels: 0 becomes 160 across
        // and 120 up. The y axis is not flipped, because the rows read back also run from bottom
        // to top.
        const glm::vec4 clip = frame_.camera.projection(float(kW) / float(kH)) * frame_.camera.view() * glm::vec4(world_point, 1);
        const int cx = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kW);
        const int cy = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * kH);
        float sum = 0;
        int n = 0;
        // A square of 7 by 7 pixels, so one odd pixel barely changes the mean. Those beyond the
        // picture's edge are left out of both the sum and the count.
        for (int y = cy - 3; y <= cy + 3; ++y)
            for (int x = cx - 3; x <= cx + 3; ++x) {
                if (x < 0 || y < 0 || x >= kW || y >= kH) continue;
                const uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
                sum += (p[0] + p[1] + p[2]) / 3.0f;
                ++n;
            }
        // With the whole square outside the picture there is nothing to average; -1 cannot be
        // mistaken for a real brightness, which is 0 to 255.
        return n ? sum / n : -1.0f;
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool started_ = false;
    SceneRenderer renderer_;
    // Takes its path from the base fixture's temp_, which is constructed before this member. The
    // folder itself is made later, in SetUp.
    ModelCache cache_{temp_.path() / "models"};
    SceneView view_;
    SceneFrame frame_;
    SceneObject camera_;
};

// Marks the pixels where green clearly dominates, one entry for each RGBA group. Grey ones cannot
// pass, whatever their brightness, since equal channels cannot be above 150 and below 110 at once.
std::vector<bool> green_mask(const std::vector<uint8_t>& px) {
    std::vector<bool> m(px.size() / 4);
    for (size_t i = 0; i < m.size(); ++i) m[i] = px[i * 4 + 1] > 150 && px[i * 4] < 110 && px[i * 4 + 2] < 110;
    return m;
}

int count(const std::vector<bool>& m) { return static_cast<int>(std::count(m.begin(), m.end(), true)); }

// Counts the positions where the masks disagree. Both must come from pictures of the same size, as
// only the first one's length is checked.
int differing(const std::vector<bool>& a, const std::vector<bool>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

TEST_F(LookTest, TheSilhouetteAtTheClipsStartMiddleAndEndDiffer) {
    ASSERT_TRUE(testing_support::write_test_robot(temp_.path() / "models" / "test_robot.glb"));
    camera_at({0, 1.5f, -7}, {0.8f, 1.2f, 0});
    Animator* anim = converting_robot("test_robot");
    ASSERT_NE(anim, nullptr);

    std::vector<std::vector<bool>> masks;
    for (float t : {0.0f, 0.5f, 1.0f}) {
        // The time is a share of the state's length, so 0.5 is 1 s into the 2 s state. No frame
        // runs before the draw, so the animator does not move on from it.
        anim->play("Convert", 0, t);
        masks.push_back(green_mask(draw()));
        EXPECT_GT(count(masks.back()), 800) << "the model at " << t << " is not on screen";
    }
    const int start_end = differing(masks[0], masks[2]);
    const int start_mid = differing(masks[0], masks[1]);
    const int mid_end = differing(masks[1], masks[2]);
    // The limits follow the size of the first silhouette: with 1000 green pixels, start and end
    // must differ in more than 200, and each half of the clip must change more than 100.
    EXPECT_GT(start_end, count(masks[0]) / 5);
    EXPECT_GT(start_mid, count(masks[0]) / 10);
    EXPECT_GT(mid_end, count(masks[0]) / 10);
}

TEST_F(LookTest, TheSunsShadowDarkensTheGroundUnderAnObject) {
    // From here the line of sight to the origin passes below the raised block, so the ground in
    // its shadow is visible and the block does not cover the measured spot.
    camera_at({0, 7, -11}, {0, 0, 0});
    SceneObject block = world().create_object("Block");
    block.set_position({0, 3, 0});
    auto* r = block.add_component<Renderer>();
    r->shape = RenderShape::Box;
    r->size = {2.5f, 1.0f, 2.5f};
    // The two pictures differ in this switch alone, so any change in brightness is due to the
    // shadow.
    renderer_.shadows = false;
    const auto plain = draw();
    renderer_.shadows = true;
    const auto shadowed = draw();
    // With the sun straight overhead the shadow falls right below the block, about 1.25 to each
    // side of the origin. The origin is therefore inside it and x = 6 well outside.
    const float under_plain = brightness_at(plain, {0, 0, 0}), under_shadowed = brightness_at(shadowed, {0, 0, 0});
    const float aside_plain = brightness_at(plain, {6, 0, 0}), aside_shadowed = brightness_at(shadowed, {6, 0, 0});
    EXPECT_GT(under_plain, 60.0f);
    // If the plain ground measures 100, it must fall below 70 here, while the spot beside the
    // block must stay between 95 and 105.
    EXPECT_LT(under_shadowed, under_plain * 0.7f) << "no shadow under the block";
    EXPECT_NEAR(aside_shadowed, aside_plain, aside_plain * 0.05f) << "the shadow spills beside the block";
    EXPECT_GT(renderer_.stats().shadow_draw_calls, 0);
}

// The first player robot as shipped, converting into its car: its outline (whatever differs
// from the empty stand) at the start, the middle and the end of the clip differs.
TEST_F(LookTest, TheShippedRobotsOutlineChangesThroughItsCarConversion) {
    ModelCache shipped(std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "assets" / "models");
    if (!shipped.get("robot_1")) GTEST_SKIP() << "models not shipped";
    // The view keeps a pointer to this local cache, so all drawing has to happen before the test
    // returns.
    view_.models = &shipped;
    renderer_.shadows = false;  // the outline of the robot alone
    camera_at({-6, 2.0f, 3}, {0, 1.0f, 0});
    // Drawn before the robot exists, with the same camera and settings as the later pictures, so
    // whatever differs from it is the robot.
    const auto empty = draw();
    Animator* anim = converting_robot("robot_1");
    ASSERT_NE(anim, nullptr);
    std::vector<std::vector<bool>> masks;
    for (float t : {0.0f, 0.5f, 1.0f}) {
        anim->play("Convert", 0, t);
        const auto px = draw();
        std::vector<bool> m(px.size() / 4);
        // The bytes are widened to int before subtracting, so a darker pixel gives a negative
        // difference and abs works. The three channel differences are added, and a sum of 30 or
        // less counts as unchanged.
        for (size_t i = 0; i < m.size(); ++i)
            m[i] = std::abs(px[i * 4] - empty[i * 4]) + std::abs(px[i * 4 + 1] - empty[i * 4 + 1]) +
                       std::abs(px[i * 4 + 2] - empty[i * 4 + 2]) > 30;
        masks.push_back(std::move(m));
        EXPECT_GT(count(masks.back()), 1500) << "the robot at " << t << " is not on screen";
    }
    // Measuring against the smallest outline suits a robot and a car of different sizes: with 2000
    // pixels the ends must differ in more than 500 and each half in more than 200.
    const int smallest = std::min({count(masks[0]), count(masks[1]), count(masks[2])});
    EXPECT_GT(differing(masks[0], masks[2]), smallest / 4) << "the car looks like the robot";
    EXPECT_GT(differing(masks[0], masks[1]), smallest / 10) << "halfway looks like the start";
    EXPECT_GT(differing(masks[1], masks[2]), smallest / 10) << "halfway looks like the end";
}

// Runs the same SetUp with an ES 3.0 context. This works because es() is asked in SetUp; during
// the base constructor the override would not yet be in effect.
class LookOnEsTest : public LookTest {
protected:
    bool es() const override { return true; }
};

TEST_F(LookOnEsTest, TheSameShadersAndCallsDrawTheShadowOnOpenGlEs) {
    ASSERT_TRUE(gl_is_es());
    EXPECT_NE(std::string(glsl_header()).find("#version 300 es"), std::string::npos);
    camera_at({0, 7, -11}, {0, 0, 0});
    SceneObject block = world().create_object("Block");
    block.set_position({0, 3, 0});
    block.add_component<Renderer>()->size = {2.5f, 1.0f, 2.5f};
    const auto px = draw();
    // GL keeps an error until it is asked for, so one check after the draw also catches errors
    // from calls made earlier in it.
    EXPECT_EQ(gl.GetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Compares two spots of one picture, shadowed and open ground, instead of drawing a second
    // picture without shadows.
    EXPECT_LT(brightness_at(px, {0, 0, 0}), brightness_at(px, {6, 0, 0}) * 0.7f);
}

}  // namespace

/*
 * Drives cameras, lights, materials, renderers and particle systems inside a live test world and
 * checks what the Render service then reports as active or shown. Components arrive either from
 * scene JSON that is written and then loaded, or from direct creation in the world. Camera choice
 * and the renderer list depend on what is enabled and active at the moment of asking, and
 * particles age as the fixture steps frames, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Render.h"
#include "platform/render/Renderer.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class RenderTest : public testing_support::WorldFixture {
protected:
    RenderTest() { use_scene_dir({"Look"}); }
    Render& render() { return world().service<Render>(); }
};

TEST_F(RenderTest, ComponentsLoadFromASceneFile) {
    write_scene("Look", R"({"objects": [
        {"name": "Materials", "children": [{"name": "Guns", "components": [{"type": "Material",
            "fields": {"properties": {"_Color": [1, 0, 0], "_MainTex": {"texture": "gun_a",
                       "offset": [0.25, 0], "scale": [2, 2]}}}}]}]},
        {"name": "Gun", "components": [{"type": "Renderer", "fields": {
            "shape": "capsule", "size": [1, 3, 1], "shared_material": "Materials/Guns"}}]},
        {"name": "Road", "components": [{"type": "Renderer", "enabled": false, "fields": {
            "shape": "mesh", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "indices": [0, 2, 1],
            "material": {"_TintColor": [0, 1, 0, 0.5], "_MainTex": "asphalt"}}}]},
        {"name": "Eye", "components": [{"type": "Camera", "fields": {
            "field_of_view": 80, "orthographic": true, "orthographic_size": 12, "near_clip": 1,
            "far_clip": 500, "depth": 2}}]},
        {"name": "Sun", "rotation": [90, 0, 0], "components": [{"type": "Light", "fields": {
            "intensity": 0.8, "ambient": 0.2}}]},
        {"name": "Sparks", "components": [{"type": "ParticleSystem", "fields": {
            "emission_rate": 30, "lifetime": 0.5, "start_size": 0.2, "play_on_awake": false,
            "start_color": [1, 1, 0, 1], "max_particles": 50}}]}]})");
    ASSERT_TRUE(scene_manager().load_now("Look"));

    // The gun's entry names its material by object path, Materials/Guns, so the values below reach
    // the renderer through the Material component on that child object.
    auto* gun = world().find("Gun").get_component<Renderer>();
    EXPECT_EQ(gun->shape, RenderShape::Capsule);
    EXPECT_EQ(gun->size, Vec3(1, 3, 1));
    // The scene gives _Color three numbers; the alpha it leaves out comes back as 1.
    EXPECT_EQ(gun->material().drawn_color(), Vec4(1, 0, 0, 1));
    EXPECT_EQ(gun->material().get_texture("_MainTex"), "gun_a");
    EXPECT_EQ(gun->material().get_texture_offset("_MainTex"), Vec2(0.25f, 0.0f));
    EXPECT_EQ(gun->material().get_texture_scale("_MainTex"), Vec2(2.0f, 2.0f));

    auto* road = world().find("Road").get_component<Renderer>();
    EXPECT_FALSE(road->enabled());
    EXPECT_EQ(road->indices, (std::vector<int>{0, 2, 1}));
    // The road sets _TintColor where the gun's material sets _Color, and drawn_color() answers
    // from whichever of the two is present.
    EXPECT_EQ(road->material().drawn_color(), Vec4(0, 1, 0, 0.5f));

    auto* eye = world().find("Eye").get_component<Camera>();
    const CameraParams p = eye->params();
    EXPECT_TRUE(p.orthographic);
    EXPECT_EQ(p.orthographic_size, 12.0f);
    EXPECT_EQ(p.field_of_view_deg, 80.0f);
    EXPECT_EQ(render().active_camera(), eye);

    Light* sun = render().active_light();
    ASSERT_NE(sun, nullptr);
    EXPECT_NEAR(sun->direction().y, -1.0f, 1e-5f);  // pitched 90 degrees: shining straight down

    auto* sparks = world().find("Sparks").get_component<ParticleSystem>();
    EXPECT_FALSE(sparks->is_playing());
    EXPECT_EQ(sparks->max_particles, 50);

    // Only the enabled renderer is listed as shown.
    EXPECT_EQ(render().renderers(), (std::vector<Renderer*>{gun}));
}

// Each case is a complete component entry spliced into a scene with a single object, so the
// reported object is the same throughout and the reported field tells the cases apart.
TEST_F(RenderTest, BadRenderDataIsALoadErrorNamingTheField) {
    struct Case {
        const char* component;
        const char* field;
    };
    // The error names the component type and its top-level field even when the fault lies deeper.
    // An offset with one number, or a scale of 1e39 (a float ends near 3.4e38), is still reported
    // as Renderer.material.
    const Case cases[] = {
        {R"({"type": "Renderer", "fields": {"shape": "cube"}})", "Renderer.shape"},
        {R"({"type": "Renderer", "fields": {"material": {"_Color": "red"}}})", "Renderer.material"},
        {R"({"type": "Renderer", "fields": {"material": {"_MainTex": {"offset": [1]}}}})",
         "Renderer.material"},
        {R"({"type": "Renderer", "fields": {"shared_material": "Nowhere"}})",
         "Renderer.shared_material"},
        {R"({"type": "Material", "fields": {"properties": [1, 0, 0]}})", "Material.properties"},
        {R"({"type": "Renderer", "fields": {"material": {"_MainTex": {"scale": [1e39, 1]}}}})",
         "Renderer.material"},
    };
    for (const Case& c : cases) {
        write_scene("Look", std::string(R"({"objects": [{"name": "Thing", "components": [)") +
                                c.component + "]}]}");
        EXPECT_FALSE(scene_manager().load_now("Look")) << c.component;
        // The checks below read element 0, so an empty list has to end the test here.
        ASSERT_FALSE(scene_manager().last_errors().empty()) << c.component;
        EXPECT_EQ(scene_manager().last_errors()[0].field, c.field) << c.component;
        EXPECT_EQ(scene_manager().last_errors()[0].object, "Thing") << c.component;
    }
}

// The highest depth wins, and cameras of equal depth are settled by which one was shown most
// recently, not by which was created last.
TEST_F(RenderTest, TheActiveCameraIsTheDeepestThenTheLastShown) {
    auto make = [&](const char* name, float depth) {
        auto* c = world().create_object(name).add_component<Camera>();
        c->depth = depth;
        return c;
    };
    Camera* robot = make("RobotCamera", 0.0f);
    Camera* car = make("CarCamera", 0.0f);
    EXPECT_EQ(render().active_camera(), car);  // shown last

    robot->object().set_active(false);
    robot->object().set_active(true);
    EXPECT_EQ(render().active_camera(), robot);  // shown again: newest

    Camera* intro = make("IntroCamera", 5.0f);
    EXPECT_EQ(render().active_camera(), intro);
    // Disabling a camera takes it out of the choice. The two at depth 0 remain, and RobotCamera is
    // still the later shown of them.
    intro->set_enabled(false);
    EXPECT_EQ(render().active_camera(), robot);
    world().destroy_immediate(robot->object());
    EXPECT_EQ(render().active_camera(), car);

    // main_camera() goes by the tag instead of the depth: the untagged camera at depth 9 does not
    // displace the tagged one at depth 0.
    car->object().set_tag("MainCamera");
    make("Other", 9.0f);
    EXPECT_EQ(main_camera(world()), car);
}

// Both bullets point at one Material component, and the changes are made after the link is set, so
// material() has to look through to the shared properties each time instead of keeping an earlier
// copy.
TEST_F(RenderTest, ASharedMaterialSwitchReachesEveryRendererThatNamesIt) {
    auto* mat = world().create_object("BulletMat").add_component<Material>();
    auto* a = world().create_object("BulletA").add_component<Renderer>();
    auto* b = world().create_object("BulletB").add_component<Renderer>();
    auto* own = world().create_object("Crate").add_component<Renderer>();
    a->shared_material = mat;
    b->shared_material = mat;

    mat->set_texture("_MainTex", "bullet_blue");
    mat->set_color("_TintColor", Vec4(0, 0, 1, 1));
    mat->set_texture_offset("_MainTex", Vec2(0.5f, 0.0f));
    for (Renderer* r : {a, b}) {
        EXPECT_EQ(r->material().get_texture("_MainTex"), "bullet_blue");
        EXPECT_EQ(r->material().drawn_color(), Vec4(0, 0, 1, 1));
        // main_texture() returns a null pointer when there is no main texture, so this guards the
        // dereference that follows.
        ASSERT_NE(r->material().main_texture(), nullptr);
        EXPECT_EQ(r->material().main_texture()->offset, Vec2(0.5f, 0.0f));
    }
    // A renderer with no shared material answers from its own properties, which begin without a
    // main texture and with a white drawn colour.
    EXPECT_EQ(own->material().main_texture(), nullptr);
    EXPECT_EQ(own->material().drawn_color(), Vec4(1.0f));

    // The material gone: the renderers fall back to their own properties.
    world().destroy_immediate(mat->object());
    // BulletA was given no texture of its own, so bullet_blue is no longer found once the shared
    // material is destroyed.
    EXPECT_EQ(a->material().get_texture("_MainTex"), "");
}

TEST_F(RenderTest, ParticlesFollowPlayStopAndGameTime) {
    auto* ps = world().create_object("Sparks").add_component<ParticleSystem>();
    ps->play_on_awake = false;
    ps->emission_rate = 20.0f;
    ps->lifetime = 0.5f;
    ps->burst = 5;
    ps->start_speed = 4.0f;
    ps->spread = 0.0f;
    ps->play();
    // The burst of 5 appears inside play() itself, before any frame has run.
    EXPECT_EQ(ps->particles().size(), 5u);
    frames(15, 0.02f);  // 0.3 s: 6 more from the rate, none expired
    EXPECT_EQ(ps->particles().size(), 11u);
    // Straight up along the object's up at the start speed.
    EXPECT_NEAR(ps->particles()[0].position.y, 0.3f * 4.0f, 1e-3f);
    // Particle 0 belongs to the burst, so its age is the full 0.3 s. With no spread it only gains
    // height, 1.2 units, and does not drift sideways.
    EXPECT_NEAR(ps->particles()[0].position.x, 0.0f, 1e-4f);
    EXPECT_LT(ParticleSystem::drawn_color(ps->particles()[0]).w, 1.0f);  // fading out

    // Thirty frames of 0.02 s make 0.6 s, longer than the 0.5 s lifetime. Particles that ignored
    // the time scale would have expired here and new ones would have been emitted.
    world().clock().set_time_scale(0.0f);
    frames(30, 0.02f);
    EXPECT_EQ(ps->particles().size(), 11u);  // frozen with the game
    world().clock().set_time_scale(1.0f);

    // Live particles may outlast stop(), so the test waits 0.6 s, by which time even one emitted
    // just before the call has passed its 0.5 s lifetime.
    ps->stop();
    EXPECT_FALSE(ps->is_playing());
    frames(30, 0.02f);  // past every lifetime, nothing new
    EXPECT_TRUE(ps->particles().empty());

    ps->play();
    frames(5, 0.02f);
    EXPECT_FALSE(ps->particles().empty());
    // Hiding the object goes further than letting particles run out: they are gone with no frame
    // in between, and the system no longer counts as playing.
    ps->object().set_active(false);
    EXPECT_TRUE(ps->particles().empty());
    EXPECT_FALSE(ps->is_playing());

    // The cap holds whatever the rate asks for.
    ps->object().set_active(true);
    ps->max_particles = 8;
    ps->emission_rate = 1000.0f;
    ps->play();
    // Three frames are 0.06 s, so a rate of 1000 asks for about 60 particles on top of the burst
    // of 5, yet 8 exist.
    frames(3, 0.02f);
    EXPECT_EQ(ps->particles().size(), 8u);
}

// Four draws from a fresh World(1) must equal four draws from the fixture's world after ten frames
// of emission. A single draw by the particle system from world().random() would shift the
// sequence, and gameplay that depends on it would change with the effects on screen.
TEST_F(RenderTest, ParticlesLeaveTheGamesRandomSequenceAlone) {
    auto draws = [](World& w) {
        std::vector<uint32_t> out;
        for (int i = 0; i < 4; ++i) out.push_back(w.random().next_u32());
        return out;
    };
    World plain(1);
    const auto expected = draws(plain);

    auto* ps = world().create_object("Sparks").add_component<ParticleSystem>();
    ps->emission_rate = 100.0f;
    frames(10);
    // With no live particles the comparison below would prove nothing.
    EXPECT_FALSE(ps->particles().empty());
    EXPECT_EQ(draws(world()), expected);
}

TEST_F(RenderTest, OutOfRangeCameraNumbersAreReplacedWithOneWarning) {
    auto* cam = world().create_object("Eye").add_component<Camera>();
    cam->field_of_view = 0.0f;
    cam->near_clip = -1.0f;
    cam->far_clip = -5.0f;
    const CameraParams p = cam->params();
    EXPECT_EQ(p.field_of_view_deg, 60.0f);
    EXPECT_GT(p.near_clip, 0.0f);
    EXPECT_GT(p.far_clip, p.near_clip);
    // The second call meets the same three bad numbers. The count below is one warning in total,
    // not one for each call or each field.
    cam->params();
    EXPECT_EQ(log_.count(LogLevel::Warning), 1);
    EXPECT_TRUE(log_.contains("Eye"));

    // A view one unit in front of the camera lands in the middle of the screen.
    cam->object().set_position({3, 2, 1});
    cam->object().look_at({3, 2, 10});
    // The camera at (3, 2, 1) faces +z and the point (3, 2, 5) lies on its view axis, so x and y
    // are 0 after the division by w. A positive w means the point is in front, and a depth below 1
    // in size keeps it inside the clip range.
    const glm::vec4 clip = projection_matrix(p, 16.0f / 9.0f) *
                           view_matrix(cam->object().position(), cam->object().rotation()) *
                           glm::vec4(3, 2, 5, 1);
    EXPECT_GT(clip.w, 0.0f);
    EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-5f);
    EXPECT_NEAR(clip.y / clip.w, 0.0f, 1e-5f);
    EXPECT_LT(std::abs(clip.z / clip.w), 1.0f);
}

}  // namespace

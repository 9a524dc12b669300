// The menus' small decorations: bars, spinners, the road scroll, the showroom dresser, the
// clouds, the loot box and the mode sprite.
#include <gtest/gtest.h>

#include "menus/CloudBackdrop.h"
#include "menus/CloudScript.h"
#include "menus/LootBoxEffect.h"
#include "menus/Rotator.h"
#include "menus/SelectionManager.h"
#include "menus/SpecsBarFill.h"
#include "menus/SpriteChanger.h"
#include "menus/SpriteResize.h"
#include "menus/TextureOfset.h"
#include "menus/coinrotate1.h"
#include "menus/csRotate.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/Sound.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/Preferences.h"
#include "support/NoLoadContext.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

using Decorations = testing_support::WorldFixture;

// The bar gains 0.4 per second, so 1.25 s make one half. The first frame at 60 Hz adds about
// 0.007, hence the bound of 0.01.
TEST_F(Decorations, ASpecBarFillsIn2_5sStopsAtFullAndRestartsWhenShown) {
    SceneObject bar = world().create_object("Bar");
    auto* image = bar.add_component<Image>();
    auto* fill = bar.add_component<SpecsBarFill>();
    frames(1);
    EXPECT_LT(image->fill_amount, 0.01f);
    seconds(1.25f);
    EXPECT_NEAR(image->fill_amount, 0.5f, 0.02f);
    // By now 2.75 s have passed, which would be 1.1 without the stop at full.
    seconds(1.5f);
    EXPECT_EQ(static_cast<float>(image->fill_amount), 1.0f);
    EXPECT_FALSE(fill->filling());
    bar.set_active(false);
    bar.set_active(true);
    // No frame runs between showing the bar and this check, so the reset has to happen on
    // activation.
    EXPECT_EQ(static_cast<float>(image->fill_amount), 0.0f) << "shown again: empty";
    EXPECT_TRUE(fill->filling());
}

TEST_F(Decorations, SpinnersTurnByDegreesPerFrame) {
    SceneObject o = world().create_object("Coin");
    // 2 degrees in each of 10 frames make 20. The frame time is 1/30 s here to show that it plays
    // no part.
    o.add_component<csRotate>()->YRotateSpeed = 2.0f;
    frames(10, 1.0f / 30.0f);
    EXPECT_NEAR(o.euler_angles().y, 20.0f, 0.01f) << "per frame, whatever the frame time";

    SceneObject r = world().create_object("Turntable");
    r.set_euler_angles(Vec3(10.0f, 0.0f, 5.0f));
    auto* rot = r.add_component<Rotator>();
    // The curve is flat at 1, so the turn comes from the speed alone: 4 frames x 3 degrees = 12.
    // The tilt set above is there to be cleared.
    rot->curve = AnimationCurve({{0.0f, 1.0f}, {10.0f, 1.0f}});
    rot->speed = 3.0f;
    frames(4);
    EXPECT_NEAR(r.euler_angles().y, 12.0f, 0.01f);
    EXPECT_NEAR(r.euler_angles().x, 0.0f, 0.01f) << "pitch and roll go back to 0";
    EXPECT_NEAR(r.euler_angles().z, 0.0f, 0.01f);
}

TEST(AnimationCurve, PointsInterpolateTangentsBendAndTheEndsHoldOrLoop) {
    // Returns the codec's error text, which is empty when the value was loaded.
    auto load = [](const char* text, AnimationCurve& c) {
        testing_support::NoLoadContext ctx;
        return FieldCodec<AnimationCurve>::load(Json::parse(text), c, ctx);
    };
    AnimationCurve c;
    ASSERT_EQ(load(R"({"keys": [[0, 0], [1, 2], [3, 0]]})", c), "");
    // Keys without tangents are joined by straight lines: halfway from 0 to 2 is 1. Times before
    // the first key and after the last hold the end values.
    const std::pair<float, float> linear[] = {{-1.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 2.0f},
                                              {2.0f, 1.0f},  {3.0f, 0.0f}, {9.0f, 0.0f}};
    for (auto [t, v] : linear) EXPECT_NEAR(c.evaluate(t), v, 1e-5f) << t;
    ASSERT_EQ(load(R"({"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]})", c), "");
    EXPECT_NEAR(c.evaluate(0.5f), 0.5f, 1e-5f);
    // With zero tangents the value is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625, where
    // a straight line would give 0.25. At 0.5 both give 0.5, so that point alone could not tell
    // them apart.
    EXPECT_NEAR(c.evaluate(0.25f), 0.15625f, 1e-5f) << "flat tangents: smooth step";
    ASSERT_EQ(load(R"({"keys": [[0, 0], [2, 4]], "wrap": "loop"})", c), "");
    // The loop is 2 long, so times 3 and -1 both fall on 1, halfway up to 4. A negative time has
    // to wrap upwards, not mirror or hold.
    EXPECT_NEAR(c.evaluate(3.0f), 2.0f, 1e-5f);
    EXPECT_NEAR(c.evaluate(-1.0f), 2.0f, 1e-5f);
    // Refused in turn: two keys at the same time, a key without a value, a value that is text, a
    // number beyond the float range, an unknown wrap mode, a curve that is not an object, and a
    // loop over a single key, which has no length to repeat.
    for (const char* bad :
         {R"({"keys": [[1, 0], [1, 2]]})", R"({"keys": [[0]]})", R"({"keys": [[0, "a"]]})",
          R"({"keys": [[0, 1e39]]})", R"({"wrap": "bounce", "keys": []})", R"([1, 2])",
          R"({"keys": [[0, 0]], "wrap": "loop"})"})
        EXPECT_NE(load(bad, c), "") << bad;
}

TEST_F(Decorations, TheRoadScrollsWithTheDrivingButtonsFromItsSecondSecond) {
    SceneObject road = world().create_object("Road");
    auto* renderer = road.add_component<Renderer>();
    auto* scroll = road.add_component<TextureOfset>();
    SceneObject gas = world().create_object("Gas");
    auto* gas_pedal = gas.add_component<VehiclePedal>();
    gas.add_component<Race>();
    SceneObject brake = world().create_object("Brake");
    auto* brake_pedal = brake.add_component<VehiclePedal>();
    brake.add_component<Break>();
    // Reads the material afresh on each call, so the checks below see the offset of the latest
    // frame.
    const auto offset = [&] { return renderer->material().get_texture_offset("_MainTex").x; };

    gas_pedal->press();
    // The pedal is already held here, so it is the one-second wait and not a missing press that
    // keeps the road still.
    seconds(0.9f);
    EXPECT_FALSE(scroll->scrolling());
    EXPECT_EQ(offset(), 0.0f) << "nothing in the first second";
    seconds(0.2f);
    ASSERT_TRUE(scroll->scrolling());
    // The offset is half the level time, about 0.55 at 1.1 s. This t is kept for the check after
    // the release: the clock has moved on three frames by then, but the offset must still match
    // the old time.
    const float t = static_cast<float>(world().clock().time_since_level_load());
    EXPECT_NEAR(offset(), t * 0.5f, 1e-4f);
    gas_pedal->release();
    frames(3);
    EXPECT_NEAR(offset(), t * 0.5f, 1e-4f) << "no button: left as it was";
    brake_pedal->press();
    frames(1);
    // One frame is enough to turn about +0.55 negative, because the offset is computed from the
    // clock and not added up. A scroll that took off a little per frame would still be positive.
    EXPECT_LT(offset(), 0.0f);
}

TEST_F(Decorations, TheShowroomDressesTheChosenTankAndSpeaksEveryTenSeconds) {
    // Mode 4 selects the tank fields. The stored item counts from 1, so item 3 takes the last
    // entry of the three texture lists.
    Preferences::Instance().GameMode(4);
    Preferences::Instance().Itemselected(3);
    SceneObject o = world().create_object("Showroom");
    // Dressing happens on activation, with no frame run before the checks, so the fields must be
    // filled while the object is inactive.
    o.set_active(false);
    auto* dresser = o.add_component<SelectionManager>();
    Material* mats[3];
    for (int i = 0; i < 3; ++i) mats[i] = world().create_object("Mat").add_component<Material>();
    dresser->TankRobotMat = mats[0];
    dresser->TankWheelMat = mats[1];
    dresser->TankMat = mats[2];
    dresser->TankRobotTxtr = {"r1", "r2", "r3"};
    dresser->TankWheelTxtr = {"w1", "w2", "w3"};
    dresser->TankMatTxtr = {"t1", "t2", "t3"};
    // The car shares the robot's material on purpose: if the car branch ran after the tank one, r3
    // would be replaced by a car texture.
    dresser->CarMat = mats[0];  // another mode's: untouched
    dresser->CarMatTxtr = {"c1", "c2", "c3"};
    dresser->clips = {AudioClip("voice")};
    o.set_active(true);
    EXPECT_EQ(mats[0]->get_texture("_MainTex"), "r3");
    EXPECT_EQ(mats[1]->get_texture("_MainTex"), "w3");
    EXPECT_EQ(mats[2]->get_texture("_MainTex"), "t3");

    Sound& sound = world().service<Sound>();
    // The first line comes about 15 s after the start and the next one 10 s later, at 25 s. The
    // checks at 14.9, 15.1 and 25.1 s sit just around these times.
    seconds(14.9f);
    EXPECT_EQ(sound.recorded(SoundCall::PlayUi).size(), 0u);
    seconds(0.2f);
    EXPECT_EQ(sound.recorded(SoundCall::PlayUi).size(), 1u);
    seconds(10.0f);
    EXPECT_EQ(sound.recorded(SoundCall::PlayUi).size(), 2u);
}

TEST_F(Decorations, CloudsDriftLeftAndAreReplacedPastTheEdge) {
    use_scene_dir({});
    // The template has to be written before the first frame, in which the backdrop creates its
    // clouds. Gravity is off in it, so that a cloud keeps its height.
    write_template("Cloud", R"({"name": "Cloud", "components": [
        {"type": "Rigidbody", "fields": {"use_gravity": false}}, {"type": "CloudScript"}]})");
    SceneObject env = world().create_object("Env");
    env.add_component<CloudBackdrop>()->clouds = {TemplateName{"Cloud"}};
    frames(1);
    ASSERT_EQ(env.child_count(), 6);
    // The clouds start at the right edge, x = 15, with a height between 2 and 4.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(env.child(i).local_position().x, 15.0f);
        EXPECT_GE(env.child(i).local_position().y, 2.0f);
        EXPECT_LE(env.child(i).local_position().y, 4.0f);
    }
    SceneObject first = env.child(0);
    // Placing one cloud past the left edge by hand spares the wait for its whole drift.
    first.set_local_position(Vec3(-15.5f, 3.0f, 0.0f));
    frames(2);
    // The handle tests false once its object is destroyed. The count of 6 alone could not show a
    // replacement, as it would be the same had nothing happened.
    EXPECT_FALSE(first) << "gone past the edge";
    EXPECT_EQ(env.child_count(), 6) << "and a new one came";
}

TEST_F(Decorations, TheLootBoxOpensShowsItsPrizeAndGoes) {
    SceneObject box = world().create_object("LootBox");
    auto* anim = box.add_component<Animator>();
    AnimatorController c;
    // The controller needs the Open parameter, since the effect sets it by name. Its one looping
    // state has no transition, so the flag stays as set.
    ASSERT_EQ(AnimatorController::parse(Json::parse(R"({"parameters": {"Open": false},
        "states": [{"name": "Idle", "length": 1, "loop": true}]})"),
                                        c),
              "");
    anim->set_controller(std::move(c));
    SceneObject prize = world().create_object("Prize", box);
    prize.set_active(false);
    // The flag and the prize are switched within this call: both are checked before a frame runs.
    box.add_component<LootBoxEffect>()->StratLootBoxEffect();
    EXPECT_TRUE(anim->get_bool("Open"));
    EXPECT_TRUE(prize.active_self());
    // The box lasts about 2.5 s, so it is still there at 2.4 s and gone at 2.6 s.
    seconds(2.4f);
    EXPECT_TRUE(box);
    seconds(0.2f);
    EXPECT_FALSE(box);
}

TEST_F(Decorations, TheModeSpriteGoesOnTheTouchButton) {
    // Modes 2 to 4 take the sprite at position mode - 2. Modes 1 and 5 lie outside that range and
    // leave the button as it was.
    const std::pair<int, const char*> cases[] = {
        {2, "car"}, {3, "bike"}, {4, "tank"}, {5, "keep"}, {1, "keep"}};
    for (auto [mode, sprite] : cases) {
        Preferences::Instance().GameMode(mode);
        SceneObject o = world().create_object("Changer");
        // The sprite is swapped on activation, so the list and the button have to be set before
        // it.
        o.set_active(false);
        auto* button = world().create_object("Button").add_component<TouchButton>();
        button->sprite = "keep";
        auto* changer = o.add_component<SpriteChanger>();
        changer->mysp = {"car", "bike", "tank"};
        changer->sp = button;
        o.set_active(true);
        EXPECT_EQ(button->sprite, sprite) << mode;
    }
}

TEST_F(Decorations, AnAnimatedCoinSpinsOnlyOnceToldAndThenLeavesItsAnimator) {
    SceneObject coin = world().create_object("Coin");
    coin.set_active(false);
    auto* anim = coin.add_component<Animator>();
    // The animator starts switched off to show that the coin script switches it on itself.
    anim->set_enabled(false);
    auto* spin = coin.add_component<coinrotate1>();
    spin->Rotationyaxis = 3.0f;
    coin.set_active(true);
    frames(5);
    EXPECT_TRUE(anim->enabled());
    EXPECT_NEAR(coin.euler_angles().y, 0.0f, 1e-4f);
    // From here on 3 degrees are added per frame, 15 after five, and the animator is off again.
    // Before the call the angle stays at 0 although the speed is already set.
    spin->MakeItRotate2();
    frames(5);
    EXPECT_FALSE(anim->enabled());
    EXPECT_NEAR(coin.euler_angles().y, 15.0f, 1e-3f);
}

TEST_F(Decorations, ABackdropSpriteCoversTheMainCamerasView) {
    SceneObject cam = world().create_object("Camera");
    cam.set_tag("MainCamera");
    auto* camera = cam.add_component<Camera>();
    camera->orthographic = true;
    camera->orthographic_size = 5.0f;
    SceneObject back = world().create_object("Backdrop");
    // A starting scale other than 1 shows that the fitted scale replaces it: multiplied by 3, the
    // height would come out as 30.
    back.set_local_scale(Vec3(3.0f));
    auto* sprite = back.add_component<SpriteRenderer>();
    sprite->width = 2.0f;
    sprite->height = 1.0f;
    back.add_component<SpriteResize>();
    SceneObject plain = world().create_object("NoSprite");
    plain.set_local_scale(Vec3(3.0f));
    plain.add_component<SpriteResize>();
    frames(1);
    // The default screen is 1920 x 1080: the view is 10 high and 10 x 16/9 wide.
    EXPECT_NEAR(back.local_scale().x, 10.0f * 1920.0f / 1080.0f / 2.0f + 0.02f, 1e-4f);
    // The view is 2 x 5 = 10 high and the sprite 1, so y is 10. In width it is 17.78 / 2 = 8.89,
    // and x alone gets 0.02 on top.
    EXPECT_NEAR(back.local_scale().y, 10.0f, 1e-4f);
    EXPECT_EQ(plain.local_scale(), Vec3(3.0f)) << "no sprite renderer: left alone";
}

}  // namespace

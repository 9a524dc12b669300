// The shipped level's on-screen controls, worked as a finger works them: pointer down and up on
// the buttons (the UI kit's pointer entry points), never a key or "Fire1".
#include <gtest/gtest.h>

#include "support/LevelFixture.h"
#include "platform/input/Input.h"
#include "platform/kits/ThirdPersonCamera.h"
#include "platform/ui/Button.h"
#include "platform/weapons/WeaponLauncher.h"
#include "player/HeroWeapon.h"
#include "player/MisileInterActive.h"

using namespace platform;

namespace {

// Adds helpers for reaching the playing state, finding a button by path and counting the shots of
// one launcher.
class LevelControls : public LevelFixture {
protected:
    MyGameManager& play(int mode, int character) {
        MyGameManager& gm = start_level(mode, 2, character);  // level 2: no flying tutorial
        seconds(3.1f);                                         // the intro hands over to play
        return gm;
    }
    // A missing button is recorded as a failure, then a shared empty Button is returned so the
    // caller holds a valid reference and the test can go on to report more.
    Button& button(const char* path) {
        Button* b = find(path).get_component<Button>();
        EXPECT_NE(b, nullptr) << path;
        static Button none;
        return b ? *b : none;
    }
    // Gives -1 when the form has no HeroWeapon or the launcher index is past the end. A missing
    // weapon thus fails the comparisons with 1 or with before + tap, instead of crashing.
    static int64_t shots(SceneObject form, size_t launcher) {
        auto* w = form.get_component<HeroWeapon>();
        return w && launcher < w->WeaponLists.size() ? w->WeaponLists[launcher]->shots_fired() : -1;
    }
};

TEST_F(LevelControls, OneTapOfTheFireButtonFiresAndThenStops) {
    MyGameManager& gm = play(2, 1);
    const SceneObject robot = find("PlayerRig/Robot1");
    Button& fire = button("Canvas/TransGamePlay/FireButton");
    ASSERT_TRUE(fire.pointer_down());
    frames(1);
    EXPECT_TRUE(gm.playerfires);
    EXPECT_EQ(shots(robot, 1), 1) << "the gun fires on the frame the finger goes down";
    ASSERT_TRUE(fire.pointer_up());
    EXPECT_FALSE(gm.playerfires);
    seconds(1.0f);
    EXPECT_EQ(shots(robot, 1), 1) << "and stops when it lifts";
    // The shot came through the button alone; the input service never saw "Fire1" held.
    EXPECT_FALSE(world().service<Input>().get_button("Fire1"));
}

TEST_F(LevelControls, EachFlyingFormShootsFromItsFireButton) {
    struct Case {
        const char* form;
        int mode;
    };
    // Both forms are tested with character 3 but reached by different routes: mode 5 goes robot,
    // lion, flying lion, while mode 2 goes robot, car, flying car. Each step waits for its
    // transformation to finish before the next is requested.
    for (const Case& c : {Case{"flying car", 2}, Case{"flying lion", 5}}) {
        SCOPED_TRACE(c.form);
        MyGameManager& gm = play(c.mode, 3);
        if (c.mode == 5) {
            gm.BtnRobotToLion();
            seconds(2.5f);  // the robot-to-lion rig
            gm.LionToFlyingLion();
        } else {
            world().service<Input>().tap_key("E");
            seconds(2.5f);  // the robot-to-car rig
            gm.CarToFlyCar();
        }
        // Pressing sooner would find no weapon to fire, so the wait runs a little past the 1.5 s.
        seconds(1.6f);  // the flying form's weapon is looked up 1.5 s after take-off
        const SceneObject flying = gm.CarFlying;
        ASSERT_TRUE(flying.active_in_hierarchy());
        Button& fire = button("Canvas/AirGamePlay/Fire");
        // Shots are counted from this value, so only the taps below matter. If it were -1 for a
        // missing weapon, the first tap would expect 0 and fail.
        const int64_t before = shots(flying, 0);
        for (int tap = 1; tap <= 3; ++tap) {
            ASSERT_TRUE(fire.pointer_down()) << "tap " << tap;
            frames(1);
            EXPECT_EQ(shots(flying, 0), before + tap) << "the main weapon, once per press";
            fire.pointer_up();
            seconds(0.3f);
            EXPECT_EQ(shots(flying, 0), before + tap) << "nothing more while lifted";
        }
    }
}

TEST_F(LevelControls, TheAimControlTogglesBothWays) {
    play(2, 1);
    auto* cam = find("Cameras/TransformerCamera").get_component<ThirdPersonCamera>();
    ASSERT_NE(cam, nullptr);
    Button& aim = button("Canvas/TransGamePlay/Aim");
    // The second round shows that releasing the control restored everything, since aiming must
    // work again from the same state.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(aim.pointer_down());
        EXPECT_TRUE(shown("Canvas/GamePlayPanel/CrossHair"));
        EXPECT_TRUE(cam->turn_with_camera);
        EXPECT_FLOAT_EQ(cam->default_distance, 4.0f);
        ASSERT_TRUE(aim.pointer_up());
        EXPECT_FALSE(shown("Canvas/GamePlayPanel/CrossHair"));
        EXPECT_FALSE(cam->turn_with_camera);
        EXPECT_FLOAT_EQ(cam->default_distance, 8.5f);
        EXPECT_FLOAT_EQ(cam->height, 4.5f);
    }
}

TEST_F(LevelControls, ASecondMissileTapWithinACoolDownDoesNothingAndSpendsNothing) {
    play(2, 1);
    ASSERT_TRUE(press_button(world(), "Canvas/TransGamePlay/Missile"));
    // The stock starts a level at 10, so the first missile leaves 9.
    EXPECT_EQ(HeroWeapon::racket_val, 9);
    seconds(1.4f);
    EXPECT_FALSE(press_button(world(), "Canvas/TransGamePlay/Missile"));
    // Pressing the pointer directly must be refused too, so the block lies in the button itself
    // and not only in the press_button helper.
    EXPECT_FALSE(button("Canvas/TransGamePlay/Missile").pointer_down()) << "greyed: no press";
    EXPECT_EQ(HeroWeapon::racket_val, 9);
    // Together with the 1.4 s above this makes 1.6 s, just past the cool-down of 1.5 s.
    seconds(0.2f);
    EXPECT_TRUE(press_button(world(), "Canvas/TransGamePlay/Missile")) << "1.5 s on";
    EXPECT_EQ(HeroWeapon::racket_val, 8);
    // The creature's and the formula car's buttons cool down the same way.
    for (const char* path : {"Canvas/CreatureControls/BullMissile", "Canvas/VehicleCanvas/FormulaMissile"}) {
        SCOPED_TRACE(path);
        auto* cool = find(path).get_component<MisileInterActive>();
        ASSERT_NE(cool, nullptr);
        EXPECT_EQ(cool->MisileButton, find(path));
        // The cool-down starts from the second click listener, so both the count and the order of
        // the listeners matter here.
        ASSERT_EQ(button(path).on_click.size(), 2u);
        EXPECT_EQ(button(path).on_click[1].label(), std::string("MisileInterActive.InteractiveFalse on ") + path);
    }
}

}  // namespace

/*
 * Exercises the on-screen controls and the path from a touch to what game code reads. Joysticks
 * and buttons keep their own touch state and pass it to the input service, where it appears as
 * virtual axes, buttons and keys after the next frame. Hiding or detaching a control must cut that
 * flow without leaving anything stuck. Separately, static flags tell the control layer which set
 * of controls to show; it picks them up during a frame and clears the request. The last test
 * builds the same components from a scene file.
 */
#include <gtest/gtest.h>

#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchJoystick.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class TouchLayerTest : public testing_support::WorldFixture {
protected:
    Input& in() { return world().service<Input>(); }
    // Read through the virtual axes, as game code would, and not from the joystick itself.
    float h() { return in().get_axis("Horizontal"); }
    float v() { return in().get_axis("Vertical"); }
};

TEST_F(TouchLayerTest, DetachedJoystickStopsFeedingTheAxesAttachRestoresIt) {
    SceneObject stick_obj = world().create_object("Joystick");
    auto* stick = stick_obj.add_component<TouchJoystick>();
    stick->set_stick({0.6f, -0.4f});
    frames(1);
    EXPECT_FLOAT_EQ(h(), 0.6f);
    EXPECT_FLOAT_EQ(v(), -0.4f);

    stick->detach();
    // The change shows only after a frame has run, so each step here is followed by one before the
    // checks.
    frames(1);
    EXPECT_FLOAT_EQ(h(), 0.0f);
    EXPECT_FLOAT_EQ(v(), 0.0f);
    EXPECT_FLOAT_EQ(stick->stick().x, 0.6f);  // still held on screen, just not bound

    stick->attach();
    // No new set_stick call: the position kept during the detachment flows again.
    frames(1);
    EXPECT_FLOAT_EQ(h(), 0.6f);

    // Hidden (the punch hides it): feeds nothing and comes back centred.
    stick_obj.set_active(false);
    frames(1);
    EXPECT_FLOAT_EQ(h(), 0.0f);
    stick_obj.set_active(true);
    frames(1);
    // The stick is still attached here, so zero means that hiding discarded the old 0.6.
    EXPECT_FLOAT_EQ(h(), 0.0f);
}

TEST_F(TouchLayerTest, SecondRigJoystickHasItsOwnLayerAxes) {
    auto* overlay = world().create_object("Overlay").add_component<TouchJoystick>();
    auto* rig = world().create_object("Rig").add_component<TouchJoystick>();
    // Gives this joystick its own named layer; the other one stays on the default, whose name is
    // the empty string.
    rig->layer = "rig";
    overlay->set_stick({0.25f, 0.0f});
    rig->set_stick({0.0f, 1.0f});
    frames(1);
    EXPECT_FLOAT_EQ(in().get_layer_axis("rig", "Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(in().get_layer_axis("rig", "Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(in().get_layer_axis("", "Horizontal"), 0.25f);
    EXPECT_FLOAT_EQ(in().get_layer_axis("", "Vertical"), 0.0f);
    // Both feed the virtual axes that the controllers read.
    EXPECT_FLOAT_EQ(h(), 0.25f);
    // Each joystick moves a different axis, so 0.25 and 1.0 together show that neither overwrites
    // the other with its zero.
    EXPECT_FLOAT_EQ(v(), 1.0f);
    rig->detach();
    frames(1);
    EXPECT_FLOAT_EQ(in().get_layer_axis("rig", "Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(v(), 0.0f);
}

TEST_F(TouchLayerTest, OnScreenButtonsFeedVirtualButtonsAndKeys) {
    SceneObject fire_obj = world().create_object("FireButton");
    auto* fire = fire_obj.add_component<TouchButton>();
    fire->button = "Fire1";
    auto* transform = world().create_object("RobotToTruckButton").add_component<TouchButton>();
    transform->key = "E";

    fire->press();
    transform->press();
    // The tap is over before any frame runs, yet E must still go down in the first frame and up in
    // the second.
    transform->release();  // a quick tap between two frames
    frames(1);
    EXPECT_TRUE(in().get_button_down("Fire1"));
    EXPECT_TRUE(in().get_key_down("E"));
    frames(1);
    // Fire1 was pressed and not released, so it is still held in the second frame.
    EXPECT_TRUE(in().get_button("Fire1"));
    EXPECT_TRUE(in().get_key_up("E"));

    fire_obj.set_active(false);  // hiding a held button lets go of it
    frames(1);
    // The button object is inactive by now, and the release must still get through as a normal up
    // edge.
    EXPECT_TRUE(in().get_button_up("Fire1"));
    fire->press();  // a hidden button cannot be touched
    frames(1);
    EXPECT_FALSE(in().get_button("Fire1"));
}

TEST_F(TouchLayerTest, TouchFlagsAreRegisteredStaticsAndResetWithThem) {
    const TypeInfo* t = TypeRegistry::of<TouchControls>();
    ASSERT_NE(t, nullptr);
    // These are looked up by string, so renaming one in the code alone would break whatever uses
    // the registered name.
    for (const char* name : {"PlayerState", "ChangeOccour", "ChangeOccour2", "facefireButton"})
        EXPECT_NE(t->find_static(name), nullptr) << name;

    // Each flag is set to something other than its default, so the reset has to restore all four.
    TouchControls::PlayerState = 3;
    TouchControls::ChangeOccour = true;
    TouchControls::ChangeOccour2 = true;
    TouchControls::facefireButton = false;
    TypeRegistry::reset_statics();
    EXPECT_EQ(TouchControls::PlayerState, 1);
    EXPECT_FALSE(TouchControls::ChangeOccour);
    EXPECT_FALSE(TouchControls::ChangeOccour2);
    EXPECT_TRUE(TouchControls::facefireButton);
}

TEST_F(TouchLayerTest, ChangeFlagsPresentTheWantedControlSetAndAreConsumed) {
    SceneObject layer = world().create_object("TouchControls");
    std::vector<SceneObject> sets = {world().create_object("Robot", layer),
                                     world().create_object("Car", layer),
                                     world().create_object("Flying", layer)};
    SceneObject glow = world().create_object("FlameReady", layer);
    auto* tc = layer.add_component<TouchControls>();
    tc->control_sets = sets;
    tc->face_fire_ready = glow;
    // No flag is raised for this frame: the first set appears from the starting value of
    // PlayerState.
    frames(1);  // first frame presents PlayerState 1
    // Reads the active state afresh on each call; the order is Robot, Car, Flying.
    auto shown = [&] {
        return std::vector<bool>{sets[0].active_self(), sets[1].active_self(),
                                 sets[2].active_self()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));

    // PlayerState counts from 1, so 3 means sets[2], but the value alone does nothing until
    // ChangeOccour is raised.
    TouchControls::PlayerState = 3;
    frames(1);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));  // no change asked yet
    TouchControls::ChangeOccour = true;
    frames(1);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(TouchControls::ChangeOccour);

    // PlayerState is still 3 here, yet the second set comes up: this flag selects Car whatever the
    // state says.
    TouchControls::ChangeOccour2 = true;
    TouchControls::facefireButton = false;
    frames(1);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(TouchControls::ChangeOccour2);
    // The ready glow follows facefireButton, which was set to false above.
    EXPECT_FALSE(glow.active_self());

    TouchControls::PlayerState = 7;  // no such set: logged once, the shown set stays
    TouchControls::ChangeOccour = true;
    frames(1);
    // Asked a second time with the same bad state, to show that the warning is not repeated.
    TouchControls::ChangeOccour = true;
    frames(1);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(log_.count(LogLevel::Warning), 1);
}

TEST_F(TouchLayerTest, SceneFilesSpellTheTouchComponents) {
    use_scene_dir({"Touch"});
    write_scene("Touch", R"({"objects": [
      {"name": "Canvas", "children": [
        {"name": "Joystick", "components": [{"type": "TouchJoystick",
            "fields": {"layer": "rig", "attached": false}}]},
        {"name": "Fire", "components": [{"type": "TouchButton", "fields": {"button": "Fire1"}}]},
        {"name": "Typo", "components": [{"type": "TouchButton", "fields": {"key": "Shift"}}]}
      ]}]})");
    // The unknown key "Shift" in one button does not stop the scene from loading.
    ASSERT_TRUE(scene_manager().load_now("Touch"));
    auto* stick = world().find_path("Canvas/Joystick").get_component<TouchJoystick>();
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->layer, "rig");
    EXPECT_FALSE(stick->is_attached());
    // Unknown names are data errors naming the object and the field, not crashes.
    EXPECT_TRUE(log_.contains(LogLevel::Error, "Canvas/Typo: TouchButton.key"));

    stick->set_stick({1.0f, 0.0f});
    // The scene file starts the stick detached, so without this message the axis below would stay
    // at zero. The message finds the method by its name.
    world().find_path("Canvas/Joystick").send_message("attach");
    world().find_path("Canvas/Fire").get_component<TouchButton>()->press();
    frames(1);
    EXPECT_FLOAT_EQ(in().get_layer_axis("rig", "Horizontal"), 1.0f);
    EXPECT_TRUE(in().get_button("Fire1"));
}

}  // namespace

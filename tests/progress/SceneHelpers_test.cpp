// The level's small scene behaviours that switch or remove objects on timers and contacts.
#include <gtest/gtest.h>

#include "platform/app/App.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "progress/ActiveFollowObject.h"
#include "progress/DestroyObject.h"
#include "progress/DestroyWhenNull.h"
#include "progress/Objectoff.h"
#include "progress/PropAction.h"
#include "progress/TextOff.h"
#include "progress/closedemo.h"
#include "progress/destroy.h"
#include "progress/underwatereffect.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

constexpr float kDt = 0.02f;

class SceneHelpers : public testing_support::WorldFixture {
protected:
    // Hidden before the caller adds components, so their fields can be set before the object is
    // first shown.
    SceneObject hidden(const char* name) {
        SceneObject o = world().create_object(name);
        o.set_active(false);
        return o;
    }
    // Has a collider but no Rigidbody; in the contact tests the body sits on the object that
    // moves.
    SceneObject box(const char* name, const char* tag, Vec3 at, bool trigger = false) {
        SceneObject o = world().create_object(name);
        o.set_tag(tag);
        o.set_position(at);
        o.add_component<BoxCollider>()->is_trigger = trigger;
        return o;
    }
};

TEST_F(SceneHelpers, TimedRemovalsAndHides) {
    SceneObject flash = hidden("Flash");
    flash.add_component<Objectoff>()->time = 0.5f;
    SceneObject wreck = world().create_object("Wreck");
    wreck.add_component<DestroyObject>();  // 3 s by default
    SceneObject shell = world().create_object("Shell");
    shell.add_component<destroy>();
    SceneObject label = world().create_object("Label");
    auto* off = label.add_component<TextOff>();
    for (int show = 0; show < 2; ++show) {  // again each time it is shown
        flash.set_active(true);
        // 0.45 s stops short of the 0.5 s timer and another 0.1 s passes it. The second round
        // shows that the timer starts afresh whenever the object is shown.
        seconds(0.45f, kDt);
        EXPECT_TRUE(flash.active_self());
        seconds(0.1f, kDt);
        EXPECT_FALSE(flash.active_self());
    }
    off->OffMe();
    EXPECT_FALSE(label.active_self());
    seconds(2.0f, kDt);  // 3.1 s in
    // A handle to a destroyed object tests false, which is how removal is told from mere hiding.
    EXPECT_FALSE(wreck);
    EXPECT_TRUE(shell);
    // 10.1 s in total since the shell was created; it was still there at 3.1 s.
    seconds(7.0f, kDt);
    EXPECT_FALSE(shell);
}

TEST_F(SceneHelpers, FollowersMirrorTheirObject) {
    SceneObject target = hidden("Target"), parent = world().create_object("Parent");
    SceneObject follower = hidden("Follower");
    // Both components are added while the follower is hidden, so the activation below is the first
    // one they see with their targets set.
    follower.add_component<ActiveFollowObject>()->FollowTargetObject = target;
    follower.add_component<DestroyWhenNull>()->MyParent = parent;
    follower.set_active(true);
    EXPECT_TRUE(target.active_self());
    EXPECT_TRUE(parent.active_self());
    // Hiding the follower must switch off both linked objects: the target it had switched on, and
    // the parent that was active from the start.
    follower.set_active(false);
    EXPECT_FALSE(target.active_self());
    EXPECT_FALSE(parent.active_self());
}

TEST_F(SceneHelpers, OnlyTheFirstPropGetsABodyAndEveryPropGoesTenSecondsLater) {
    SceneObject car = world().create_object("Car");
    car.set_position({0, 5, 0});
    car.add_component<BoxCollider>();
    // Without gravity the car stays at the height of the boxes between the moves along z.
    car.add_component<Rigidbody>()->use_gravity = false;
    auto* action = car.add_component<PropAction>();
    SceneObject first = box("Bin", "Prop", {0, 5, 3}, true);
    SceneObject second = box("Bench", "Prop", {0, 5, 6}, true);
    SceneObject wall = box("Wall", "Untagged", {0, 5, 9}, true);
    // The car visits Bin, Bench and Wall in turn, and each stop gets two frames so that a physics
    // step can report the contact.
    for (float z : {3.0f, 6.0f, 9.0f}) {
        car.set_position({0, 5, z});
        frames(2, kDt);
    }
    // The two fields part ways here: _name follows the latest prop, while rb stays with the body
    // given to the first.
    EXPECT_EQ(action->_name, "Bench");
    EXPECT_EQ(action->rb.object(), first);
    EXPECT_EQ(second.get_component<Rigidbody>(), nullptr);
    // Counted from the last stop, so ten seconds have passed since both prop contacts. The wall
    // was touched too but lacks the tag, so it stays.
    seconds(10.1f, kDt);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(wall);
}

TEST_F(SceneHelpers, UnderwaterEffectWhileInTheWater) {
    SceneObject effect = hidden("Bubbles");
    SceneObject diver = world().create_object("Diver");
    // The diver carries both the trigger and the body; the water and the rock are plain solid
    // boxes told apart by their tags.
    diver.add_component<BoxCollider>()->is_trigger = true;
    diver.add_component<Rigidbody>()->is_kinematic = true;
    diver.add_component<underwatereffect>()->UnderWaterEffect = effect;
    box("Water", "waterplane", {0, 0, 20});
    box("Rock", "Rock", {0, 0, 40});
    // Rock at 40 is a contact with the wrong tag and 0 touches nothing; neither may show the
    // bubbles.
    for (float z : {40.0f, 0.0f}) {  // another trigger, then none
        diver.set_position({0, 0, z});
        frames(3, kDt);
        EXPECT_FALSE(effect.active_self()) << z;
    }
    diver.set_position({0, 0, 20});
    frames(3, kDt);
    EXPECT_TRUE(effect.active_self());
    // Back at the empty spot, so leaving the water has to hide the effect again.
    diver.set_position({0, 0, 0});
    frames(3, kDt);
    EXPECT_FALSE(effect.active_self());
}

TEST_F(SceneHelpers, CloseDemoQuits) {
    SceneObject o = world().create_object("Quit");
    o.add_component<closedemo>()->CloseDemo();
    // Quitting is only a request recorded in App, so the test process carries on and can read it.
    EXPECT_TRUE(world().service<App>().quit_requested());
}

}  // namespace

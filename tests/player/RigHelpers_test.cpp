/*
 * Drives three small player helpers in a live test world: a timed scale, a swap between two effect
 * objects and a trigger volume that changes the current player type. The tests build their own
 * objects, fill in the component fields and then advance the world's clock before reading the
 * outcome. The player type is a static of MyGameManager, so it outlives a single car and has to be
 * set again before the next one falls.
 */
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "player/ConversionEffects.h"
#include "player/ScaleObject.h"
#include "player/TriggerToChangeCar.h"
#include "progress/MyGameManager.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

using RigHelpers = testing_support::WorldFixture;

TEST_F(RigHelpers, ScaleReachesItsEndAtTwoSecondsAndHoldsToFour) {
    SceneObject player = world().create_object("Player");
    auto* s = world().create_object("Rig").add_component<ScaleObject>();
    s->Player = player;
    s->size_x = 3.0f;
    s->size_y = 2.0f;
    s->size_z = 1.0f;
    frames(1);
    s->StartScalling();
    // The x scale runs from 1 to 3 in two seconds, so after one second it is 1 + 2 × 0.5 = 2.
    seconds(1.0f);
    EXPECT_NEAR(player.local_scale().x, 2.0f, 0.05f);  // half way at a quarter of the duration
    seconds(1.05f);
    EXPECT_NEAR(player.local_scale().x, 3.0f, 1e-4f);
    EXPECT_NEAR(player.local_scale().y, 2.0f, 1e-4f);
    EXPECT_EQ(s->running_sequences("ScaleOverTime"), 1);  // still holding
    seconds(2.1f);
    EXPECT_EQ(s->running_sequences("ScaleOverTime"), 0);
    s->object().set_local_scale({5, 5, 5});
    s->BackToOrignalScale();  // its own object, to the scale Player had at the first frame
    EXPECT_EQ(s->object().local_scale(), Vec3(1.0f));
}

TEST_F(RigHelpers, EffectsSwapAndShiftShows) {
    SceneObject e1 = world().create_object("E1"), e2 = world().create_object("E2");
    SceneObject rig = world().create_object("Rig");
    // The rig stays inactive until both effects are assigned, so that the component finds them
    // when it becomes active and can show the first and hide the second.
    rig.set_active(false);
    auto* fx = rig.add_component<ConversionEffects>();
    fx->Effect1 = e1;
    fx->Effect2 = e2;
    rig.set_active(true);
    EXPECT_TRUE(e1.active_self());
    EXPECT_FALSE(e2.active_self());
    fx->ActiveEffect2();
    EXPECT_FALSE(e1.active_self());
    EXPECT_TRUE(e2.active_self());
}

TEST_F(RigHelpers, AFlyingCarEnteringTheVolumeLands) {
    SceneObject gm = world().create_object("GameManager");
    auto* mgr = gm.add_component<MyGameManager>();
    mgr->myTime = 1000.0f;  // a bare level controller must not run out of time meanwhile
    frames(1);
    ASSERT_TRUE(MyGameManager::Instance);
    SceneObject volume = world().create_object("Landing");
    auto* box = volume.add_component<BoxCollider>();
    box->size = {10, 10, 10};
    box->is_trigger = true;
    volume.add_component<TriggerToChangeCar>();
    for (const char* tag : {"Player", "FlyCar"}) {
        SceneObject car = world().create_object(tag);
        car.set_tag(tag);
        // The volume spans y from -5 to 5. Falling at 10 units per second from y = 20, a sphere of
        // radius 1 touches it after 1.4 s, well within the 3 s simulated below.
        car.set_position({0, 20, 0});
        car.add_component<SphereCollider>()->radius = 1.0f;
        auto* rb = car.add_component<Rigidbody>();
        rb->use_gravity = false;
        rb->set_velocity({0, -10, 0});
        MyGameManager::CurPlayerType = 3;
        seconds(3.0f, 0.02f);
        EXPECT_EQ(MyGameManager::CurPlayerType, std::string(tag) == "FlyCar" ? 2 : 3) << tag;
        world().destroy(car);
        frames(1);
    }
    (void)mgr;
}

}  // namespace

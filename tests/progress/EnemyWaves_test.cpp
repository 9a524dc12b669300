// Enemy groups and their minimap markers, the traffic of the shipped level, and the point
// trigger, on the shipped level scene.
#include <gtest/gtest.h>

#include "support/LevelFixture.h"
#include "enemies/AIContoller.h"
#include "platform/input/Input.h"
#include "platform/kits/MapMarker.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficDriver.h"
#include "platform/traffic/TrafficPedestrian.h"
#include "progress/AddLevelPoint.h"
#include "progress/CreateAI.h"

using namespace platform;

namespace {

// Runs on the shipped levels, so the object paths in these tests must match the scene's own names.
class EnemyWaves : public LevelFixture {
protected:
    MyGameManager& play(int mode, int level = 2) {
        MyGameManager& gm = start_level(mode, level, 1);
        seconds(3.1f);  // the intro hands over to play
        return gm;
    }
    /// Shown flags of the markers under a level group, in order.
    std::vector<bool> shown_flags(const std::string& group) {
        // Inactive objects are searched as well, so the markers of a sleeping group or a disabled
        // enemy are listed too.
        std::vector<bool> out;
        for (MapMarker* m : find(group.c_str()).get_components_in_children<MapMarker>(true))
            out.push_back(m->shown);
        return out;
    }
    // An empty list gives false. Otherwise a group without markers would pass both the shown and
    // the hidden check without testing anything.
    static bool all(const std::vector<bool>& v, bool value) {
        return !v.empty() && std::all_of(v.begin(), v.end(), [&](bool b) { return b == value; });
    }
};

TEST_F(EnemyWaves, TakeOffSwapsGroundMarkersForFlyingOnesAndLandingSwapsThemBack) {
    MyGameManager& gm = play(2);
    const std::string ground = "Levels/Level2/GroundEnemies", flying = "Levels/Level2/FlyingEnemies";
    EXPECT_TRUE(all(shown_flags(ground), true));
    EXPECT_TRUE(all(shown_flags(flying), false));
    // E starts the change from robot to car. The wait lets it finish, because the take-off below
    // starts from the car.
    world().service<Input>().tap_key("E");
    seconds(2.3f);
    gm.CarToFlyCar();
    frames(2);
    EXPECT_TRUE(shown(flying.c_str()));
    EXPECT_TRUE(all(shown_flags(ground), false));
    EXPECT_TRUE(all(shown_flags(flying), true));
    // Take-off gathers the ground markers in mm and the flying ones in mm3; landing gathers the
    // ground markers again in mm2. Comparing sizes shows that no marker of the group was left out.
    EXPECT_EQ(gm.mm.size(), shown_flags(ground).size());
    EXPECT_EQ(gm.mm3.size(), shown_flags(flying).size());

    gm.FlyCarToCar();
    frames(1);
    EXPECT_TRUE(all(shown_flags(ground), true));   // at once
    EXPECT_TRUE(all(shown_flags(flying), false));
    EXPECT_EQ(gm.mm2.size(), shown_flags(ground).size());
    EXPECT_TRUE(shown(flying.c_str()));  // the group sleeps 2 s later
    // Passes the 2 s timer started by the landing. The markers swap at once, and only the group
    // itself waits for the timer.
    seconds(2.1f);
    EXPECT_FALSE(shown(flying.c_str()));
}

TEST_F(EnemyWaves, KilledEnemiesAreLeftOutOfTheMarkersCollected) {
    MyGameManager& gm = play(2);
    // Deactivating the robot stands for a kill. Its marker is then not collected, which gives one
    // fewer in mm, and since nothing hides that marker its shown flag stays true.
    find("Levels/Level2/GroundEnemies/EnemyRobot1").set_active(false);
    world().service<Input>().tap_key("E");
    seconds(2.3f);
    gm.CarToFlyCar();
    frames(1);
    EXPECT_EQ(gm.mm.size(), shown_flags("Levels/Level2/GroundEnemies").size() - 1);
    EXPECT_TRUE(find("Levels/Level2/GroundEnemies/EnemyRobot1").get_component<MapMarker>()->shown);
}

TEST_F(EnemyWaves, TheRobotViewGetsTrafficOncePlayStartsAndTheWinClearsIt) {
    MyGameManager& gm = start_level(2, 1, 1);
    auto* spawner = find("Cameras/RobotCamera").get_component<CreateAI>();
    ASSERT_NE(spawner, nullptr);
    // Still inside the intro, so the spawner has found no manager and has built no pool.
    frames(30);
    EXPECT_TRUE(spawner->HumansPool.empty());  // the AI root is still hidden
    seconds(3.1f);
    // Time for several spawn attempts and for some of the arrivals to start moving, since the
    // checks below want at least one car with speed and one person walking.
    seconds(6.0f);
    AIContoller* ai = AIContoller::manager.get();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(spawner->AICScript.get(), ai);
    EXPECT_GT(ai->currentVehicles, 0);
    EXPECT_GT(ai->currentHumans, 0);
    EXPECT_LE(ai->currentVehicles, ai->maxVehicles);
    EXPECT_LE(ai->currentHumans, ai->maxHumans);
    int driving = 0, walking = 0;
    for (auto* d : world().find_all<TrafficDriver>()) {
        EXPECT_EQ(d->object().name(), "AIVehicle");
        driving += d->current_speed() > 0.0f;
    }
    for (auto* p : world().find_all<TrafficPedestrian>()) walking += p->walking();
    EXPECT_GT(driving, 0);
    EXPECT_GT(walking, 0);

    // Six times 250 makes the 1500 points that end the level with a win. The two frames after it
    // let the traffic be destroyed, which also brings both counts back to zero.
    for (int k = 0; k < 6; ++k) gm.LevelPoint(250);  // the target of level 1
    frames(2);
    EXPECT_TRUE(world().find_all<TrafficDriver>().empty());
    EXPECT_TRUE(world().find_all<TrafficPedestrian>().empty());
    EXPECT_EQ(ai->currentVehicles, 0);
    EXPECT_EQ(ai->currentHumans, 0);
}

TEST_F(EnemyWaves, PointTriggerPaysEveryVehicleTouchAndNothingElse) {
    start_level(2, 1, 1);
    SceneObject trigger = world().create_object("PointTrigger");
    trigger.set_position({300, 1, 300});
    auto* box = trigger.add_component<BoxCollider>();
    // Centred on z = 300 and 4 long, the box spans z from 298 to 302.
    box->size = {4, 2, 4};
    box->is_trigger = true;
    trigger.add_component<AddLevelPoint>()->valtotext = 40;
    struct Case {
        const char* tag;
        int paid;
    };
    int score = Preferences::Instance().Score();
    // The third row repeats the first with a new body, to show that the trigger pays again and is
    // not used up by its first vehicle.
    for (const Case c : {Case{"Vehicle", 40}, Case{"Player", 0}, Case{"Vehicle", 40}}) {
        SceneObject body = world().create_object("Body");
        body.set_tag(c.tag);
        body.set_position({300, 1, 290});
        body.add_component<BoxCollider>();
        auto* rb = body.add_component<Rigidbody>();
        // Kinematic, so the steps below alone decide where the body goes.
        rb->is_kinematic = true;
        // 40 steps of 0.5 carry the body from z = 290 to 310, in one side of the box and out of
        // the other. It overlaps the box for several frames but is paid only once.
        for (int i = 0; i < 40; ++i) {
            body.set_position(body.position() + Vec3(0, 0, 0.5f));
            frames(1, 0.02f);
        }
        EXPECT_EQ(Preferences::Instance().Score(), score + c.paid) << c.tag;
        if (c.paid) {
            EXPECT_EQ(text_of("Canvas/GamePlayPanel/PointsPopup"), "+40");
        }
        // Takes a new base, so each row checks its own payment and not the running total.
        score = Preferences::Instance().Score();
        world().destroy(body);
        frames(1);
    }
}

}  // namespace

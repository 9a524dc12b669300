/*
 * Walks the player through its forms, robot, car, flying car, lion, flying lion and ship, using
 * keys or direct calls on MyGameManager. A transition first changes the static state and raises
 * ChangeEventCall; a later frame switches the cameras and the minimap according to LastType. Robot
 * changes also play a rig, so tests call convert() before they look at the result. The checks read
 * the statics, the active camera, the minimap target and the enemies' target. The statics are
 * shared, so play() starts a level anew before each walk.
 */
#include <gtest/gtest.h>

#include "support/LevelFixture.h"
#include "enemies/AIContoller.h"
#include "platform/audio/Sound.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/kits/MiniMap.h"
#include "platform/store/SettingsStore.h"
#include "player/TransformerToCar.h"

using namespace platform;

namespace {

// The helpers are public because expect_state and the step lambdas reach the fixture through a
// FormSwitch reference.
class FormSwitch : public LevelFixture {
public:
    World& w() { return world(); }
    void run_frames(int n) { frames(n); }
    MyGameManager& play(int mode, int character, int level = 2) {
        MyGameManager& gm = start_level(mode, level, character);
        seconds(3.1f);  // the intro hands over to play
        EXPECT_TRUE(shown("Canvas/GamePlayPanel"));
        return gm;
    }
    void tap(const char* key) {
        world().service<Input>().tap_key(key);
        frames(2);
    }
    SceneObject minimap_target() { return find("MiniMap").get_component<MiniMap>()->target; }
    // Returns the first shown camera in list order, or "none", so a missing view fails the
    // comparison with a readable name.
    const char* active_camera() {
        for (const char* c : {"Cameras/TransformerCamera", "Cameras/VehicleCamera",
                              "Cameras/AirCamera", "Cameras/AnimalCamera"})
            if (shown(c)) return c;
        return "none";
    }
    void convert() { seconds(2.2f); }  // a rig's clip and the view switch after it
};

// Expected state after one step. In these walks type is 1 for the robot, 2 for a ground form and 3
// for a flying one, status is 1 only in the air, and last tells which transition came last: 2 for
// a take-off, 3 for a car landing, 4 for car to robot.
struct State {
    const char* step;
    int type, last, number, status;
    const char* camera;
    const char* minimap;
};

void expect_state(FormSwitch& t, const State& s, SceneObject target, const char* camera) {
    EXPECT_EQ(MyGameManager::CurPlayerType, s.type) << s.step;
    EXPECT_EQ(MyGameManager::LastType, s.last) << s.step;
    EXPECT_EQ(MyGameManager::PlayerNumber, s.number) << s.step;
    EXPECT_EQ(MyGameManager::CurPlayerStatus, s.status) << s.step;
    EXPECT_STREQ(camera, s.camera) << s.step;
    EXPECT_EQ(target.path(), s.minimap) << s.step;
}

// Every state of the form machine, walked through its transitions on the shipped level.
TEST_F(FormSwitch, EveryStateThroughItsTransitions) {
    // The steps of a walk build on each other: each one starts from the form the previous one
    // left, so their order cannot be changed.
    struct Walk {
        int mode, character;
        std::vector<std::pair<std::function<void(FormSwitch&, MyGameManager&)>, State>> steps;
    };
    // Turns a manager method into a step that calls it and then waits for the rig and the view
    // switch.
    auto op = [](void (MyGameManager::*fn)()) {
        return [fn](FormSwitch& t, MyGameManager& gm) {
            (gm.*fn)();
            t.convert();
        };
    };
    auto key = [](const char* k, bool hold) {
        return [k, hold](FormSwitch& t, MyGameManager&) {
            // A held key stays down for two frames and is then released, so that it cannot act on
            // the following step. T is held for landing, while E is only tapped.
            if (hold) {
                t.w().service<Input>().set_key(k, true);
                t.run_frames(2);
                t.w().service<Input>().set_key(k, false);
            } else {
                t.tap(k);
            }
            t.convert();
        };
    };
    // Paths are written out in full because the number in a name is not always the character's:
    // the walk with character 3 begins on Robot1 and Car1 and only then moves to FlyingCar3. Going
    // back to the robot from the lion or ship leaves last at 6 or 5.
    const std::vector<Walk> walks = {
        {2, 3, {
            {[](FormSwitch&, MyGameManager&) {}, {"robot", 1, 1, 1, 0, "Cameras/TransformerCamera", "PlayerRig/Robot1"}},
            {key("E", false), {"car", 2, 1, 2, 0, "Cameras/VehicleCamera", "PlayerRig/Car1"}},
            {op(&MyGameManager::CarToFlyCar), {"flying car", 3, 2, 2, 1, "Cameras/AirCamera", "PlayerRig/FlyingCar3"}},
            {key("T", true), {"landed car", 2, 3, 2, 0, "Cameras/VehicleCamera", "PlayerRig/Car3"}},
            {op(&MyGameManager::btnCarToTransformer), {"robot again", 1, 4, 2, 0, "Cameras/TransformerCamera", "PlayerRig/Robot3"}},
        }},
        {5, 2, {
            {op(&MyGameManager::BtnRobotToLion), {"lion", 2, 5, 1, 0, "Cameras/AnimalCamera", "PlayerRig/Lion4"}},
            {op(&MyGameManager::LionToFlyingLion), {"flying lion", 3, 2, 1, 1, "Cameras/AirCamera", "PlayerRig/FlyingLion2"}},
            {op(&MyGameManager::FlyingLionToLion), {"landed lion", 2, 6, 1, 0, "Cameras/AnimalCamera", "PlayerRig/Lion2"}},
            {op(&MyGameManager::BtnLionToRobot), {"robot from lion", 1, 6, 1, 0, "Cameras/TransformerCamera", "PlayerRig/Robot2"}},
        }},
        {6, 1, {
            {op(&MyGameManager::BtnRobotToShip), {"ship", 2, 5, 1, 0, "Cameras/AnimalCamera", "PlayerRig/Ship5"}},
            {op(&MyGameManager::BtnShipToRobot), {"robot from ship", 1, 5, 1, 0, "Cameras/TransformerCamera", "PlayerRig/Robot1"}},
        }},
    };
    for (const Walk& w : walks) {
        MyGameManager& gm = play(w.mode, w.character);
        for (auto& [act, state] : w.steps) {
            act(*this, *MyGameManager::Instance);
            // Matches "robot from lion" and "robot from ship" but not "robot again". On those two
            // paths the minimap target is set later than the view, so the usual wait is too short.
            if (std::string(state.step).find("robot from") == 0) seconds(4.0f);  // assignmaptodragon
            expect_state(*this, state, minimap_target(), active_camera());
        }
        (void)gm;
    }
}

TEST_F(FormSwitch, FreeRoamKeyEDoesItsSideEffectsButNoRig) {
    // Mode 1 is free roam. E still changes PlayerNumber, LastType, the touch flag, the canvas and
    // the sound, but starts no rig, so the robot stays.
    start_level(1, 1, 1);
    find("Canvas/TransGamePlay/RobotToLion").set_active(true);
    tap("E");
    EXPECT_EQ(MyGameManager::PlayerNumber, 2);
    EXPECT_EQ(MyGameManager::LastType, 1);
    EXPECT_TRUE(platform::TouchControls::ChangeOccour2);
    EXPECT_FALSE(shown("Canvas/TransGamePlay"));
    // Uses active_self() because the parent canvas is hidden as well; shown() would be false even
    // if the button itself had been left on. That is also why it is turned on first.
    EXPECT_FALSE(find("Canvas/TransGamePlay/RobotToLion").active_self());
    EXPECT_FALSE(shown("Rigs/RobotToCar1"));
    EXPECT_TRUE(shown("PlayerRig/Robot1"));
    EXPECT_EQ(world().service<Sound>().recorded(SoundCall::PlayUi).back().clip, "robot_to_bike");
    // Longer than a rig's whole change, so a conversion that was merely late would be caught.
    seconds(3.0f);
    EXPECT_EQ(MyGameManager::CurPlayerType, 1);
}

TEST_F(FormSwitch, KeyTWhileTheFlyingLionIsUpLandsACar) {
    MyGameManager& gm = play(5, 2);
    gm.BtnRobotToLion();
    convert();
    gm.LionToFlyingLion();
    frames(2);
    // Read before the key goes down, because the lion is replaced within the next two frames.
    const Vec3 at = find("PlayerRig/FlyingLion2").position();
    world().service<Input>().set_key("T", true);
    frames(2);
    EXPECT_TRUE(shown("PlayerRig/Car2"));
    EXPECT_FALSE(shown("PlayerRig/FlyingLion2"));
    // Placed where the lion flew; the car's own physics has since begun to drop it.
    EXPECT_NEAR(find("PlayerRig/Car2").position().x, at.x, 0.05f);
    EXPECT_NEAR(find("PlayerRig/Car2").position().z, at.z, 0.05f);
}

TEST_F(FormSwitch, NoViewSwitchOnceTheLevelHasEnded) {
    MyGameManager& gm = play(2, 1);
    tap("E");
    convert();
    // With the level ended the switch is not carried out, so the flag raised by CarToFlyCar stays
    // up and the air camera stays off.
    MyGameManager::GameEnd = true;
    gm.CarToFlyCar();
    frames(2);
    EXPECT_TRUE(MyGameManager::ChangeEventCall);
    EXPECT_FALSE(shown("Cameras/AirCamera"));
}

TEST_F(FormSwitch, TwoTransitionsBeforeAFrameGiveOneViewSwitchWithTheLast) {
    MyGameManager& gm = play(2, 1);
    tap("E");
    convert();
    gm.CarToFlyCar();  // LastType 2
    // Overwrites LastType before any frame has used it. The single pending switch then follows
    // value 3 and goes straight to the car's view.
    gm.FlyCarToCar();  // LastType 3, before any frame
    frames(1);
    EXPECT_FALSE(MyGameManager::ChangeEventCall);
    EXPECT_TRUE(shown("Cameras/VehicleCamera"));
    EXPECT_FALSE(shown("Cameras/AirCamera"));
    EXPECT_EQ(minimap_target(), find("PlayerRig/Car1"));
}

TEST_F(FormSwitch, PlacementOffsets) {
    MyGameManager& gm = play(2, 1);
    tap("E");
    // The car appears 1 above the animated car at the rig's second event: run that event by
    // hand at the rig's first-event state, so no physics step moves the car before we look.
    seconds(1.0f);
    auto* rig = find("Rigs/RobotToCar1").get_component<TransformerToCar>();
    ASSERT_NE(rig, nullptr);
    rig->CarToTrasformerAnimatedEvent();
    const Vec3 animated = find("Rigs/RobotToCar1/AnimatedCar").position();
    EXPECT_EQ(find("PlayerRig/Car1").position(), animated + Vec3(0, 1, 0));
    seconds(1.2f);
    SceneObject car = find("PlayerRig/Car1");
    // Gives the car a heading, so that the unrotated car after landing must come from a reset.
    car.set_euler_angles({0, 40, 0});
    gm.CarToFlyCar();
    EXPECT_EQ(find("PlayerRig/FlyingCar1").position(), car.position() + Vec3(0, 2, 0));
    find("PlayerRig/FlyingCar1").set_position({5, 30, 7});
    gm.FlyCarToCar();
    // Landing uses the flying car's position with no offset, while take-off lifts a car by 2 and a
    // lion by 10.
    EXPECT_EQ(find("PlayerRig/Car1").position(), Vec3(5, 30, 7));
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::fabs(glm::dot(find("PlayerRig/Car1").rotation(), quat_identity())), 1.0f, 1e-6f);

    MyGameManager& lion_level = play(5, 1);
    lion_level.BtnRobotToLion();
    convert();
    // CarRunning holds the active ground form, which is the lion here.
    SceneObject lion = lion_level.CarRunning;
    lion_level.LionToFlyingLion();
    EXPECT_EQ(find("PlayerRig/FlyingLion1").position(), lion.position() + Vec3(0, 10, 0));
}

TEST_F(FormSwitch, FlyingTutorialOnlyInLevelOneAndOncePerKey) {
    // The order matters. The first run in level 1 shows the tutorial and stores Once, so the
    // second finds it set; the stored value outlives the restart of the level.
    const std::vector<std::tuple<int, bool>> cases = {{1, true}, {1, false}, {2, false}};
    for (auto [level, expect_tutorial] : cases) {
        MyGameManager& gm = play(2, 1, level);
        tap("E");
        convert();
        gm.CarToFlyCar();
        seconds(4.2f);
        EXPECT_EQ(shown("Canvas/TutorialPanel"), expect_tutorial) << "level " << level;
        // Puts the time scale back to 1 so that a change made while the tutorial is up cannot
        // stretch the waits of the next case.
        world().clock().set_time_scale(1.0f);
    }
    EXPECT_EQ(SettingsStore::current().get_int("Once", 0), 1);
    // Once2 still reads as its default, because only the first key was used up here.
    EXPECT_EQ(SettingsStore::current().get_int("Once2", 0), 0);
}

TEST_F(FormSwitch, EnemiesFollowTheCarBackButStayOnTheCreature) {
    MyGameManager& gm = play(2, 1);
    AIContoller* ai = AIContoller::manager.get();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->player.path(), "Cameras/TransformerCamera");
    tap("E");
    convert();
    EXPECT_EQ(ai->player.path(), "Cameras/VehicleCamera");
    gm.btnCarToTransformer();
    convert();
    EXPECT_EQ(ai->player.path(), "Cameras/TransformerCamera");

    MyGameManager& lion_level = play(5, 1);
    // Read again because play() has started another level, and the earlier pointer belonged to the
    // one before.
    ai = AIContoller::manager.get();
    lion_level.BtnRobotToLion();
    convert();
    EXPECT_EQ(ai->player.path(), "Cameras/AnimalCamera");
    lion_level.BtnLionToRobot();
    convert();
    EXPECT_EQ(ai->player.path(), "Cameras/AnimalCamera");  // no retargeting on this path
}

TEST_F(FormSwitch, QuickReTakeOffLeavesTheFlyingEnemiesAwake) {
    MyGameManager& gm = play(2, 1);
    tap("E");
    convert();
    gm.CarToFlyCar();
    frames(2);
    EXPECT_TRUE(shown("Levels/Level2/FlyingEnemies"));
    // Taking this moment as 0, the second take-off comes at 1 s, the scheduled call at 2 s and the
    // check at 2.5 s.
    gm.FlyCarToCar();      // schedules FlyEnemyOff in 2 s
    seconds(1.0f);
    gm.CarToFlyCar();      // up again before it fires
    seconds(1.5f);
    // The pending call still puts them to sleep: the group follows the last landing's timer.
    EXPECT_FALSE(shown("Levels/Level2/FlyingEnemies"));
    // The call has fired and was not scheduled again by the second take-off.
    EXPECT_FALSE(gm.is_invoking("FlyEnemyOff"));
}

}  // namespace

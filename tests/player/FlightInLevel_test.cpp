#include <gtest/gtest.h>

#include "support/LevelFixture.h"
#include "platform/input/Input.h"
#include "platform/kits/RotationTween.h"
#include "player/CarController.h"
#include "player/SpaceShipController.h"

using namespace platform;

namespace {

// The flying forms as the shipped level builds them: the car takes off with its wings and
// flies on the throttle; the ship climbs into its band.
class FlightInLevel : public LevelFixture {
protected:
    MyGameManager& play(int mode) {
        MyGameManager& gm = start_level(mode, 2, 1);
        seconds(3.1f);  // the intro hands over to play
        return gm;
    }
};

TEST_F(FlightInLevel, TheFlyingCarTakesOffWithItsWingsAndFliesOnTheThrottle) {
    MyGameManager& gm = play(2);
    world().service<Input>().tap_key("E");
    seconds(2.4f);  // the robot turns into the car
    gm.CarToFlyCar();
    frames(1);
    SceneObject car = find("PlayerRig/FlyingCar1");
    ASSERT_TRUE(car.active_in_hierarchy());
    ASSERT_EQ(CarController::Instance.object(), car);
    auto* wing = find("PlayerRig/FlyingCar1/Wings/LeftWing").get_component<RotationTween>();
    EXPECT_TRUE(wing->enabled() && wing->playing());
    const Vec3 start = car.position();
    seconds(3.0f);
    EXPECT_FALSE(CarController::Instance->StartForce);
    EXPECT_FLOAT_EQ(CarController::Instance->gasThrottle, 0.2f);
    EXPECT_GT(glm::length(car.position() - start), 2.0f) << "it flies on 0.2 of throttle";
    CarController::Instance->EndFly();
    seconds(2.1f);
    EXPECT_FALSE(find("PlayerRig/FlyingCar1/Wings").active_self());
}

TEST_F(FlightInLevel, TheShipClimbsIntoItsBandOnU) {
    MyGameManager& gm = play(6);
    gm.BtnRobotToShip();
    seconds(2.4f);
    SceneObject ship = gm.CarRunning;  // the form switch's ship of this mode
    ASSERT_TRUE(ship && ship.active_in_hierarchy());
    ASSERT_TRUE(ship.get_component<SpaceShipController>());
    world().service<Input>().set_key("U", true);
    seconds(1.0f);
    EXPECT_GE(ship.position().y, SpaceShipController::kLowest);
    EXPECT_LE(ship.position().y, SpaceShipController::kHighest);
}

}  // namespace

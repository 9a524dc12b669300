/*
 * Swaps one form of a rig for another by lining up the incoming object with the outgoing one and
 * then switching which is active. The return to the playable robot also updates the shared form
 * number and the touch-control state.
 */
#include "player/RigSteps.h"

#include "platform/input/TouchControls.h"
#include "player/RigPose.h"
#include "progress/MyGameManager.h"

namespace rig {

void model_replaces_robot(platform::SceneObject model, platform::SceneObject robot) {
    // The pose is copied before the switch, so the model appears where the robot stood.
    put_at(model, robot);
    robot.set_active(false);
    model.set_active(true);
}

void robot_replaces_model(platform::SceneObject robot, platform::SceneObject robot_rotater,
                          platform::SceneObject model) {
    put_at(robot, model);
    robot.set_active(true);
    robot_rotater.set_active(true);
    model.set_active(false);
}

void playable_robot_returns(platform::SceneObject player, platform::SceneObject robot) {
    MyGameManager::ChangeEventCall = true;
    put_at_yaw_only(player, robot);
    MyGameManager::CurPlayerType = 1;
    platform::TouchControls::PlayerState = 1;
    platform::TouchControls::ChangeOccour = true;
    player.set_active(true);
    robot.set_active(false);
}

}  // namespace rig

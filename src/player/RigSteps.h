#pragma once
// The steps every conversion rig shares, whichever form it turns the robot into.
#include "platform/core/SceneObject.h"

namespace rig {

/// The animated model takes the robot's place: the robot part hides, the model shows.
void model_replaces_robot(platform::SceneObject model, platform::SceneObject robot);
/// The robot part takes the animated model's place again, with its rotating part.
void robot_replaces_model(platform::SceneObject robot, platform::SceneObject robot_rotater,
                          platform::SceneObject model);
/// The playable robot stands where the rig's robot part is (upright), and the form numbers and
/// the touch controls turn back to the robot; the next frame's view switch follows.
void playable_robot_returns(platform::SceneObject player, platform::SceneObject robot);

}  // namespace rig

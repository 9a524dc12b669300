// The level controller's attack handlers and aiming: each finds the robot's or creature's
// controller and starts its attack.
#include "player/NewRoboControl.h"
#include "player/NewRobotController.h"
#include "progress/MyGameManager.h"

using namespace platform;

namespace {
constexpr float kAimDistance = 4.0f, kAimHeight = 5.0f;
constexpr float kFreeDistance = 8.5f, kFreeHeight = 4.5f;

}  // namespace

// Hand, jump, punch and kick use the character slot in every mode; body-power and body attacks
// use the mode slot and do nothing in free roam.
void MyGameManager::CallHandAttackAnim() {
    if (auto* r = robot_form(character_slot()).get_component<NewRobotController>())
        r->PlayRightHandAttackAnim();
}

void MyGameManager::CallBodyPowerAttackAnim() {
    if (!has_mode_slot()) return;
    if (auto* r = robot_form(mode_slot()).get_component<NewRobotController>())
        r->PlayBodyPowerAttack();
}

void MyGameManager::CallBodyAttackAnim() {
    if (!has_mode_slot()) return;
    if (auto* r = robot_form(mode_slot()).get_component<NewRobotController>())
        r->PlayBodyAttack();
}

void MyGameManager::CallJumpAttackAnim() {
    if (auto* r = robot_form(character_slot()).get_component<NewRobotController>())
        r->PlayJumpAttack();
}

void MyGameManager::CallPunchAttackAnim() {
    if (auto* r = robot_form(character_slot()).get_component<NewRobotController>())
        r->PlayPunchAttack();
}

void MyGameManager::CallKickAttackAnim() {
    if (auto* r = robot_form(character_slot()).get_component<NewRobotController>())
        r->PlayKickAttack();
}

void MyGameManager::CallLizardAttackAnim() {
    if (auto* c = scene_object(*this, LionPlayer, character_slot(), "LionPlayer")
                      .get_component<NewRoboControl>())
        c->PlayLizardAttack();
}

void MyGameManager::StartAiming() {
    if (ThirdPersonCamera* cam = third_person_camera()) {
        cam->turn_with_camera = true;  // the robot's controller reads it from its camera
        cam->default_distance = kAimDistance;
        cam->height = kAimHeight;
    }
    CrossHair.set_active(true);
}

void MyGameManager::StopAiming() {
    if (ThirdPersonCamera* cam = third_person_camera()) {
        cam->turn_with_camera = false;
        cam->default_distance = kFreeDistance;
        cam->height = kFreeHeight;
    }
    CrossHair.set_active(false);
}

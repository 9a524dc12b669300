/*
 * Runs the two animation events that turn the robot into a creature and back, choosing the
 * direction from the shared form number. Outward (1), the first event shows the animated model and
 * the second hands over to LionPlayer, switches cameras and buttons, and sets the number to 2. On
 * the way back (2), the second event restores the robot part and its buttons, and the first
 * returns the playable robot, which sets the number to 1. The ship rig follows the same path and
 * differs only where is_ship_rig is tested.
 */
#include "player/TransformerToLion.h"

#include "enemies/AIContoller.h"
#include "platform/core/World.h"
#include "player/HeroWeapon.h"
#include "player/RigPose.h"
#include "player/RigSteps.h"
#include "progress/HeroCamera.h"
#include "progress/MyGameManager.h"

using namespace platform;

namespace {
// Counted from zero, so the list needs at least 11 entries before the return branch touches this
// one.
constexpr size_t kRobotUnlockMissileButton = 10;
}

void TransformerToLion::describe(Type<TransformerToLion>& t) {
    t.field("AnimatedLion", &TransformerToLion::AnimatedLion)
        .field("Robot", &TransformerToLion::Robot)
        .field("RobotRotater", &TransformerToLion::RobotRotater)
        .field("PlayerTrans", &TransformerToLion::PlayerTrans)
        .field("LionPlayer", &TransformerToLion::LionPlayer)
        .field("TransformerCamera", &TransformerToLion::TransformerCamera)
        .field("TouchControls", &TransformerToLion::TouchControls)
        .field("RobotToLionButton", &TransformerToLion::RobotToLionButton)
        .field("LionToRobotButton", &TransformerToLion::LionToRobotButton)
        .field("AnimalCamera", &TransformerToLion::AnimalCamera)
        .field("RobotPlayerCamera", &TransformerToLion::RobotPlayerCamera)
        .field("ZebraFireButton", &TransformerToLion::ZebraFireButton)
        .field("BullMisileBtn", &TransformerToLion::BullMisileBtn)
        .field("BullUnlockMisileBtn", &TransformerToLion::BullUnlockMisileBtn)
        .field("BtnUp", &TransformerToLion::BtnUp)
        .field("BtnDown", &TransformerToLion::BtnDown)
        .field("RobotControlBtns", &TransformerToLion::RobotControlBtns)
        .field("mGM", &TransformerToLion::mGM)
        .field("CurPlayerType", &TransformerToLion::CurPlayerType)
        .op("TrasformerToCarAnimatedEvent", &TransformerToLion::TrasformerToCarAnimatedEvent)
        .op("CarToTrasformerAnimatedEvent", &TransformerToLion::CarToTrasformerAnimatedEvent);
}

void TransformerToLion::on_start() {
    mGM = world().find("GameManager").get_component<MyGameManager>();
}

// ZebraFireButton gets the opposite state to the robot's buttons, so one call switches between the
// two sets.
void TransformerToLion::robot_buttons(bool on) {
    for (SceneObject b : RobotControlBtns) b.set_active(on);
    ZebraFireButton.set_active(!on);
}

void TransformerToLion::TrasformerToCarAnimatedEvent() {
    CurPlayerType = MyGameManager::CurPlayerType;
    if (CurPlayerType == 1) {
        rig::model_replaces_robot(AnimatedLion, Robot);
        // This runs on the way out, while the form number is still 1; the second event follows
        // with GiveLizardPlayerToAI.
        if (AIContoller::manager) AIContoller::manager->GiveRobotPlayerToAI();
    } else if (CurPlayerType == 2) {
        rig::playable_robot_returns(PlayerTrans, Robot);
        // No retargeting here: the enemies stay aimed at the creature until something else
        // points them back.
    }
}

void TransformerToLion::CarToTrasformerAnimatedEvent() {
    CurPlayerType = MyGameManager::CurPlayerType;
    if (CurPlayerType == 1) {
        RobotPlayerCamera.set_active(false);
        AnimalCamera.set_active(true);
        MyGameManager::ChangeEventCall = true;
        MyGameManager::LastType = 5;
        // The creature takes the model's exact pose, with no lift. This comes before LionPlayer is
        // activated, so it does not appear at its old place first.
        rig::put_at(LionPlayer, AnimatedLion);
        LionPlayer.set_active(true);
        if (mGM) mGM->CarRunning = LionPlayer;
        MyGameManager::CurPlayerType = 2;
        if (AIContoller::manager) AIContoller::manager->GiveLizardPlayerToAI();
        AnimatedLion.set_active(false);
        // CarRunning already holds LionPlayer here. Run before that assignment, this would give
        // the camera to the HeroCamera of whatever CarRunning held earlier.
        if (mGM)
            if (auto* hc = mGM->CarRunning.get_component<HeroCamera>()) hc->cam = TransformerCamera;
        LionToRobotButton.set_active(true);
        TouchControls.set_active(true);
        robot_buttons(false);
        if (is_ship_rig()) {
            RobotToLionButton.set_active(false);
            LionToRobotButton.set_active(true);
        }
        BtnUp.set_active(true);
        BtnDown.set_active(true);
        if (HeroWeapon::bull_misile_empty)
            BullUnlockMisileBtn.set_active(true);
        else
            BullMisileBtn.set_active(true);
    } else if (CurPlayerType == 2) {
        rig::robot_replaces_model(Robot, RobotRotater, AnimatedLion);
        RobotToLionButton.set_active(true);
        // The lion rig leaves LionToRobotButton as it was; only the ship rig hides it on the
        // return.
        if (is_ship_rig()) LionToRobotButton.set_active(false);
        TouchControls.set_active(true);
        AnimalCamera.set_active(false);
        RobotPlayerCamera.set_active(true);
        robot_buttons(true);
        BullMisileBtn.set_active(false);
        BullUnlockMisileBtn.set_active(false);
        BtnUp.set_active(false);
        BtnDown.set_active(false);
        // robot_buttons(true) has just shown the whole list, this entry included, so this step
        // must come after it to hide the button again while misile_empty is false. A list of 10
        // entries or fewer skips it.
        if (RobotControlBtns.size() > kRobotUnlockMissileButton)
            RobotControlBtns[kRobotUnlockMissileButton].set_active(HeroWeapon::misile_empty);
    }
}

MS_REGISTER_TYPE(TransformerToLion);
// The ship type needs its own registration although it takes its fields and operations from the
// lion's description.
MS_REGISTER_TYPE(TransformerToShip);

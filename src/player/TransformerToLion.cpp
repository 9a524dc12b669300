#include "player/TransformerToLion.h"

#include "enemies/AIContoller.h"
#include "platform/core/World.h"
#include "platform/input/TouchControls.h"
#include "player/HeroWeapon.h"
#include "player/RigPose.h"
#include "progress/HeroCamera.h"
#include "progress/MyGameManager.h"

using namespace platform;

namespace {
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

void TransformerToLion::robot_buttons(bool on) {
    for (SceneObject b : RobotControlBtns) rig::show(b, on);
    rig::show(ZebraFireButton, !on);
}

void TransformerToLion::TrasformerToCarAnimatedEvent() {
    CurPlayerType = MyGameManager::CurPlayerType;
    if (CurPlayerType == 1) {
        rig::put_at(AnimatedLion, Robot);
        rig::show(Robot, false);
        rig::show(AnimatedLion, true);
        if (AIContoller::manager) AIContoller::manager->GiveRobotPlayerToAI();
    } else if (CurPlayerType == 2) {
        MyGameManager::ChangeEventCall = true;
        rig::put_at_yaw_only(PlayerTrans, Robot);
        MyGameManager::CurPlayerType = 1;
        platform::TouchControls::PlayerState = 1;
        platform::TouchControls::ChangeOccour = true;
        rig::show(PlayerTrans, true);
        rig::show(Robot, false);
        // No retargeting here: the enemies stay aimed at the creature until something else
        // points them back.
    }
}

void TransformerToLion::CarToTrasformerAnimatedEvent() {
    CurPlayerType = MyGameManager::CurPlayerType;
    if (CurPlayerType == 1) {
        rig::show(RobotPlayerCamera, false);
        rig::show(AnimalCamera, true);
        MyGameManager::ChangeEventCall = true;
        MyGameManager::LastType = 5;
        rig::put_at(LionPlayer, AnimatedLion);
        rig::show(LionPlayer, true);
        if (mGM) mGM->CarRunning = LionPlayer;
        MyGameManager::CurPlayerType = 2;
        if (AIContoller::manager) AIContoller::manager->GiveLizardPlayerToAI();
        rig::show(AnimatedLion, false);
        if (mGM)
            if (auto* hc = mGM->CarRunning.get_component<HeroCamera>()) hc->cam = TransformerCamera;
        rig::show(LionToRobotButton, true);
        rig::show(TouchControls, true);
        robot_buttons(false);
        if (is_ship_rig()) {
            rig::show(RobotToLionButton, false);
            rig::show(LionToRobotButton, true);
        }
        rig::show(BtnUp, true);
        rig::show(BtnDown, true);
        if (HeroWeapon::bull_misile_empty)
            rig::show(BullUnlockMisileBtn, true);
        else
            rig::show(BullMisileBtn, true);
    } else if (CurPlayerType == 2) {
        rig::put_at(Robot, AnimatedLion);
        rig::show(Robot, true);
        rig::show(RobotRotater, true);
        rig::show(AnimatedLion, false);
        rig::show(RobotToLionButton, true);
        if (is_ship_rig()) rig::show(LionToRobotButton, false);
        rig::show(TouchControls, true);
        rig::show(AnimalCamera, false);
        rig::show(RobotPlayerCamera, true);
        robot_buttons(true);
        rig::show(BullMisileBtn, false);
        rig::show(BullUnlockMisileBtn, false);
        rig::show(BtnUp, false);
        rig::show(BtnDown, false);
        if (RobotControlBtns.size() > kRobotUnlockMissileButton)
            rig::show(RobotControlBtns[kRobotUnlockMissileButton], HeroWeapon::misile_empty);
    }
}

MS_REGISTER_TYPE(TransformerToLion);
MS_REGISTER_TYPE(TransformerToShip);

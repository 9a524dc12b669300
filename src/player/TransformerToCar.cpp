/*
 * Handles the two animation events of a rig that turns between robot and car. Both read the shared
 * form number first: 1 means the rig is heading for the car, 2 that it is heading back. Outward,
 * TrasformerToCarAnimatedEvent shows the model, then CarToTrasformerAnimatedEvent hands over to
 * the playable car and sets the number to 2. On the way back the roles reverse: the latter shows
 * the robot part, and the former returns the playable robot and sets the number to 1.
 */
#include "player/TransformerToCar.h"

#include "enemies/AIContoller.h"
#include "platform/core/World.h"
#include "player/HeroWeapon.h"
#include "player/RigSteps.h"
#include "progress/MyGameManager.h"

using namespace platform;

namespace {
constexpr float kCarLift = 1.0f;
constexpr float kResetSmoothing = 12.0f;
}  // namespace

void TransformerToCar::describe(Type<TransformerToCar>& t) {
    t.field("AnimatedCar", &TransformerToCar::AnimatedCar)
        .field("Robot", &TransformerToCar::Robot)
        .field("RobotRotater", &TransformerToCar::RobotRotater)
        .field("PlayerTrans", &TransformerToCar::PlayerTrans)
        .field("PlayerCar", &TransformerToCar::PlayerCar)
        .field("FormulaMisileBtn", &TransformerToCar::FormulaMisileBtn)
        .field("FormulaUnlockMisileBtn", &TransformerToCar::FormulaUnlockMisileBtn)
        .field("mGM", &TransformerToCar::mGM)
        .field("CurPlayerType", &TransformerToCar::CurPlayerType)
        .op("TrasformerToCarAnimatedEvent", &TransformerToCar::TrasformerToCarAnimatedEvent)
        .op("CarToTrasformerAnimatedEvent", &TransformerToCar::CarToTrasformerAnimatedEvent)
        .op("ResetCamera", &TransformerToCar::ResetCamera)
        .op("ScalTank", &TransformerToCar::ScalTank)
        .op("ResetScalTank", &TransformerToCar::ResetScalTank);
}

void TransformerToCar::on_start() {
    SceneObject gm = world().find("GameManager");
    mGM = gm.get_component<MyGameManager>();
}

void TransformerToCar::TrasformerToCarAnimatedEvent() {
    CurPlayerType = MyGameManager::CurPlayerType;
    if (CurPlayerType == 1) {
        rig::model_replaces_robot(AnimatedCar, Robot);
    } else if (CurPlayerType == 2) {
        rig::playable_robot_returns(PlayerTrans, Robot);
        if (AIContoller::manager) AIContoller::manager->GiveRobotPlayerToAI();
    }
}

void TransformerToCar::CarToTrasformerAnimatedEvent() {
    CurPlayerType = MyGameManager::CurPlayerType;
    if (CurPlayerType == 1) {
        MyGameManager::ChangeEventCall = true;
        // The car takes the model's full rotation but sits 1 unit higher, so a model at y 0.5
        // gives a car at y 1.5.
        if (PlayerCar && AnimatedCar)
            PlayerCar.set_position_and_rotation(AnimatedCar.position() + Vec3(0.0f, kCarLift, 0.0f),
                                                AnimatedCar.rotation());
        PlayerCar.set_active(true);
        if (mGM) mGM->CarRunning = PlayerCar;
        // This value sends the next event down the return branch.
        MyGameManager::CurPlayerType = 2;
        if (AIContoller::manager) AIContoller::manager->GiveBikePlayerToAI();
        AnimatedCar.set_active(false);
        if (HeroWeapon::formula_misile_empty)
            FormulaUnlockMisileBtn.set_active(true);
        else
            FormulaMisileBtn.set_active(true);
    } else if (CurPlayerType == 2) {
        rig::robot_replaces_model(Robot, RobotRotater, AnimatedCar);
        // Both buttons are hidden because either may be the one the car branch showed.
        FormulaMisileBtn.set_active(false);
        FormulaUnlockMisileBtn.set_active(false);
    }
}

void TransformerToCar::ResetCamera() {
    // Without a manager or a third-person camera the request is simply dropped.
    if (!mGM) return;
    if (ThirdPersonCamera* cam = mGM->third_person_camera()) cam->rotation_smoothing = kResetSmoothing;
}

// The scale is absolute, not a factor, so a repeated event does not make the object grow further.
void TransformerToCar::ScalTank() { object().set_local_scale({0.08f, 0.08f, 0.08f}); }
void TransformerToCar::ResetScalTank() { object().set_local_scale({0.05f, 0.05f, 0.05f}); }

MS_REGISTER_TYPE(TransformerToCar);

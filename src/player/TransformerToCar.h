#pragma once
// The robot-to-car and car-to-robot conversion rigs: their animation raises two events that
// swap the animated model for the next playable form. Which way the rig goes is read from
// MyGameManager::CurPlayerType at each event.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class MyGameManager;

class TransformerToCar : public platform::Behaviour {
public:
    platform::SceneObject AnimatedCar, Robot, RobotRotater, PlayerTrans, PlayerCar,
        FormulaMisileBtn, FormulaUnlockMisileBtn;
    platform::Handle<MyGameManager> mGM;
    int CurPlayerType = 0;

    void on_start() override;
    void TrasformerToCarAnimatedEvent();
    void CarToTrasformerAnimatedEvent();
    void ResetCamera();
    void ScalTank();
    void ResetScalTank();

    static void describe(platform::Type<TransformerToCar>& t);
};

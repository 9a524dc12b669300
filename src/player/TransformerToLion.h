#pragma once
// The robot-to-creature and creature-to-robot rigs (lion in mode 5, ship in mode 6). The ship
// rig is the same with two extra button swaps, so both share this implementation.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class MyGameManager;

class TransformerToLion : public platform::Behaviour {
public:
    platform::SceneObject AnimatedLion, Robot, RobotRotater, PlayerTrans, LionPlayer,
        TransformerCamera, TouchControls, RobotToLionButton, LionToRobotButton, AnimalCamera,
        RobotPlayerCamera, ZebraFireButton, BullMisileBtn, BullUnlockMisileBtn, BtnUp, BtnDown;
    std::vector<platform::SceneObject> RobotControlBtns;  // [10]: the robot's unlock-missile button
    platform::Handle<MyGameManager> mGM;
    int CurPlayerType = 0;

    void on_start() override;
    void TrasformerToCarAnimatedEvent();
    void CarToTrasformerAnimatedEvent();

    static void describe(platform::Type<TransformerToLion>& t);

protected:
    virtual bool is_ship_rig() const { return false; }

private:
    void robot_buttons(bool on);
};

class TransformerToShip : public TransformerToLion {
public:
    static void describe(platform::Type<TransformerToShip>& t) { t.inherit<TransformerToLion>(); }

protected:
    bool is_ship_rig() const override { return true; }
};

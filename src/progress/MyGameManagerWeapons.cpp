// The level controller's fire operations, missile refills and the missile buttons.
#include "player/FormulaPowers.h"
#include "player/HeroWeapon.h"
#include "progress/MyGameManager.h"

using namespace platform;

namespace {
constexpr int kRefill = 3;  // a refill sets the stock, it does not add to it
}  // namespace

// Fires through the form at character_slot(), while RobotFireChange() takes the form at
// mode_slot(); the two indexes are separate lookups. A form without a HeroWeapon ignores the
// press.
void MyGameManager::RobotFireStart() {
    if (auto* w = robot_form(character_slot()).get_component<HeroWeapon>())
        w->LaunchWeapon2();
}

void MyGameManager::RobotFireChange() {
    // The slot has to be confirmed before mode_slot() is used as an index into the robot forms.
    if (!has_mode_slot()) return;
    if (auto* w = robot_form(mode_slot()).get_component<HeroWeapon>())
        w->LaunchRocket();
}

// Shares the findedbull3 handle with BullFireChange(), so reassigning that handle redirects both.
// While it is empty, both do nothing.
void MyGameManager::GorillaFires() {
    if (findedbull3) findedbull3->LaunchWeapon2();
}

void MyGameManager::BullFireChange() {
    if (findedbull3) findedbull3->LaunchBullRocket();
}

void MyGameManager::FormulaFireChange() {
    if (auto* w = CarRunning.get_component<HeroWeapon>()) w->LaunchFormulaRocket();
}

void MyGameManager::FlyingFireStart() {
    if (findedbull2) findedbull2->FlyLaunchWeapon();
}

void MyGameManager::TankFireStart() {
    if (HeroWeapon::Instance) HeroWeapon::Instance->LaunchWeapon();
}

// The lookup goes by position: FormulaPowers must sit on the first child of the first child of the
// given object. Reordering that hierarchy makes both formula powers silently do nothing.
static FormulaPowers* formula_powers(SceneObject cars) {
    return cars.child(0).child(0).get_component<FormulaPowers>();
}

void MyGameManager::FormulaPower() {
    if (auto* p = formula_powers(PowerCarPlayers)) p->PlayBodyPowerAttack();
}

void MyGameManager::FormulaPower2() {
    if (auto* p = formula_powers(PowerCarPlayers)) p->PlayBodyPowerAttack2();
}

// These three only ask for a video under their own reward code; the stock and the buttons stay as
// they are until the matching Active...Fire() runs.
void MyGameManager::GetExtraMisile() { request_video(RewardCode::MissileRefill); }
void MyGameManager::GetBullExtraMisile() { request_video(RewardCode::BullMissileRefill); }
void MyGameManager::GetFormulaExtraMisile() { request_video(RewardCode::FormulaMissileRefill); }

void MyGameManager::ActiveMisileFire() {
    RobotMissilefire.set_active(true);
    UnlockMisileBtn.set_active(false);
    // The counter is static, so it is one stock for all HeroWeapon objects. With 1 missile left, a
    // refill gives 3, not 4.
    HeroWeapon::racket_val = kRefill;
}

void MyGameManager::ActiveBullMisileFire() {
    BullMissilefireBtn.set_active(true);
    BullUnlockMisileBtn.set_active(false);
    HeroWeapon::bull_rocket_val = kRefill;
}

void MyGameManager::ActiveFormulaMisileFire() {
    FormulaMissilefireBtn.set_active(true);
    FormulaUnlockMisileBtn.set_active(false);
    HeroWeapon::formula_rocket_val = kRefill;
}

// Swaps the buttons back so that unlock shows in place of fire. The stock counter is left alone
// here and in the two variants below.
void MyGameManager::DeActiveMisileFire() {
    RobotMissilefire.set_active(false);
    UnlockMisileBtn.set_active(true);
}

void MyGameManager::DeActiveBullMisileFire() {
    BullMissilefireBtn.set_active(false);
    BullUnlockMisileBtn.set_active(true);
}

void MyGameManager::DeActiveFormulaMisileFire() {
    FormulaMissilefireBtn.set_active(false);
    FormulaUnlockMisileBtn.set_active(true);
}

/*
 * Fires the player's launchers by index and counts missiles. on_create collects the launchers, the
 * launch calls choose an index and go through fire, and on_update reapplies the active flags every
 * frame. The stocks and empty flags are static, so they outlive any one form until ResetStocks
 * refills them.
 */
#include "player/HeroWeapon.h"

#include "progress/MyGameManager.h"

using namespace platform;

void HeroWeapon::describe(Type<HeroWeapon>& t) {
    t.field("TargetTag", &HeroWeapon::TargetTag)
        .field("WeaponLists", &HeroWeapon::WeaponLists)
        .field("CurrentWeapon", &HeroWeapon::CurrentWeapon)
        .static_field("Instance", &HeroWeapon::Instance)
        .static_field("racket_val", &HeroWeapon::racket_val)
        .static_field("bull_rocket_val", &HeroWeapon::bull_rocket_val)
        .static_field("formula_rocket_val", &HeroWeapon::formula_rocket_val)
        .static_field("misile_empty", &HeroWeapon::misile_empty)
        .static_field("bull_misile_empty", &HeroWeapon::bull_misile_empty)
        .static_field("formula_misile_empty", &HeroWeapon::formula_misile_empty)
        .op("LaunchWeapon2", &HeroWeapon::LaunchWeapon2)
        .op("LaunchWeapon", static_cast<void (HeroWeapon::*)()>(&HeroWeapon::LaunchWeapon))
        .op("FlyLaunchWeapon", &HeroWeapon::FlyLaunchWeapon)
        .op("LaunchRocket", &HeroWeapon::LaunchRocket)
        .op("LaunchBullRocket", &HeroWeapon::LaunchBullRocket)
        .op("LaunchFormulaRocket", &HeroWeapon::LaunchFormulaRocket)
        .op("SwitchWeapon", &HeroWeapon::SwitchWeapon);
}

void HeroWeapon::on_create() {
    const auto found = object().get_components_in_children<WeaponLauncher>(true);
    // When the search finds nothing, a list filled beforehand is kept; otherwise it is replaced,
    // and the search order becomes the index order.
    if (found.empty()) return;
    WeaponLists.clear();
    for (WeaponLauncher* l : found) {
        l->TargetTag = TargetTag;
        WeaponLists.emplace_back(l);
    }
}

// The form that started last takes over Instance.
void HeroWeapon::on_start() { Instance = this; }

// With two launchers, -1 and 2 both give null, so callers can pass an unchecked CurrentWeapon.
WeaponLauncher* HeroWeapon::launcher(int index) const {
    if (index < 0 || index >= static_cast<int>(WeaponLists.size())) return nullptr;
    return WeaponLists[index].get();
}

WeaponLauncher* HeroWeapon::GetCurrentWeapon() const { return launcher(CurrentWeapon); }

// Clears every flag before raising one, so an index without a launcher leaves them all inactive.
void HeroWeapon::keep_current_active() {
    for (auto& l : WeaponLists)
        if (l) l->Active = false;
    if (WeaponLauncher* l = launcher(CurrentWeapon)) l->Active = true;
}

void HeroWeapon::on_update() {
    // While playerfires is set, this selects slot 1 again each frame and so overrides
    // SwitchWeapon.
    if (MyGameManager::Instance && MyGameManager::Instance->playerfires) LaunchWeapon2();
    keep_current_active();
}

// The launcher a shot asks for is made the active one before it fires: otherwise a missile
// pressed while the gun was current would spend its stock and fire nothing.
void HeroWeapon::fire(int index) {
    CurrentWeapon = index;
    keep_current_active();
    if (WeaponLauncher* l = launcher(index)) l->Shoot();
}

void HeroWeapon::LaunchWeapon2() {
    // The index moves even if slot 1 has no launcher.
    CurrentWeapon = 1;
    if (launcher(1)) fire(1);
}

void HeroWeapon::LaunchWeapon() { LaunchWeapon2(); }

void HeroWeapon::LaunchWeapon(int index) {
    CurrentWeapon = index;
    if (launcher(index)) fire(index);
}

void HeroWeapon::FlyLaunchWeapon() {
    CurrentWeapon = 0;
    if (launcher(0)) fire(0);
}

// Fires slot 0 and takes one missile from the caller's stock. The callback and flag are reached
// only by the shot that takes stock from 1 to 0; a call at 0 returns earlier, though it still
// selects slot 0.
void HeroWeapon::missile(int& stock, bool& empty, void (*on_empty)()) {
    CurrentWeapon = 0;
    if (!launcher(0) || stock <= 0) return;
    fire(0);
    --stock;
    if (stock == 0) {
        on_empty();
        empty = true;
    }
}

void HeroWeapon::LaunchRocket() {
    missile(racket_val, misile_empty, [] {
        if (MyGameManager::Instance) MyGameManager::Instance->DeActiveMisileFire();
    });
}

void HeroWeapon::LaunchBullRocket() {
    missile(bull_rocket_val, bull_misile_empty, [] {
        if (MyGameManager::Instance) MyGameManager::Instance->DeActiveBullMisileFire();
    });
}

void HeroWeapon::LaunchFormulaRocket() {
    missile(formula_rocket_val, formula_misile_empty, [] {
        if (MyGameManager::Instance) MyGameManager::Instance->DeActiveFormulaMisileFire();
    });
}

void HeroWeapon::SwitchWeapon() {
    // Two launchers give 0, 1, 0; an empty list stays at 0. The active flags follow at the next
    // update.
    ++CurrentWeapon;
    if (CurrentWeapon >= static_cast<int>(WeaponLists.size())) CurrentWeapon = 0;
}

void HeroWeapon::ResetStocks() {
    racket_val = 10;
    bull_rocket_val = 10;
    formula_rocket_val = 10;
    misile_empty = false;
    bull_misile_empty = false;
    formula_misile_empty = false;
}

MS_REGISTER_TYPE(HeroWeapon);

#pragma once
// The weapon of an armed player form: an ordered list of launchers found among the form's
// objects (1 the gun, 0 the missile launcher or the flying forms' main weapon), and the three
// missile stocks shared across forms.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/weapons/WeaponLauncher.h"

class HeroWeapon : public platform::Behaviour {
public:
    std::vector<std::string> TargetTag = {"Enemy"};
    std::vector<platform::Handle<platform::WeaponLauncher>> WeaponLists;
    int CurrentWeapon = 0;

    static inline platform::Handle<HeroWeapon> Instance;
    static inline int racket_val = 10;
    static inline int bull_rocket_val = 10;
    static inline int formula_rocket_val = 10;
    static inline bool misile_empty = false;
    static inline bool bull_misile_empty = false;
    static inline bool formula_misile_empty = false;

    void on_create() override;
    void on_start() override;
    void on_update() override;

    void LaunchWeapon2();
    void LaunchWeapon();
    void LaunchWeapon(int index);
    void FlyLaunchWeapon();
    void LaunchRocket();
    void LaunchBullRocket();
    void LaunchFormulaRocket();
    void SwitchWeapon();
    /// The current launcher, or null when the index is past the list or the slot is empty.
    platform::WeaponLauncher* GetCurrentWeapon() const;

    /// The three stocks full (10) and never exhausted: the state of a level's start.
    static void ResetStocks();

    static void describe(platform::Type<HeroWeapon>& t);

private:
    platform::WeaponLauncher* launcher(int index) const;
    void keep_current_active();
    void fire(int index);
    void missile(int& stock, bool& empty, void (*on_empty)());
};

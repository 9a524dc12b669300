#pragma once
// An enemy's weapon driver: keeps exactly one of its guns active and fires it every frame while
// the targeting behaviour holds StartFire. Each gun's own fire interval and magazine set the
// rate, so "every frame" means "as fast as that gun allows".
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/weapons/WeaponLauncher.h"

class weaponControllerAI : public platform::Behaviour {
public:
    std::vector<std::string> TargetTag = {"Enemy"};  // handed to every gun
    std::vector<platform::Handle<platform::WeaponLauncher>> WeaponLists;
    int CurrentWeapon = 0;
    bool StartFire = false;

    /// Fires the current gun once, when the index is valid and the slot holds a gun.
    void LaunchWeapon();
    /// Makes `index` current, then fires it when valid.
    void LaunchWeapon(int index);
    /// The next gun, wrapping to the first after the last.
    void SwitchWeapon();
    /// The current gun; null when the index is out of range or the slot is empty.
    platform::WeaponLauncher* GetCurrentWeapon() const;

    void on_create() override;
    void on_start() override;
    void on_update() override;

    static void describe(platform::Type<weaponControllerAI>& t);

private:
    void hand_out_tags();
};

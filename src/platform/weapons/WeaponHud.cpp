/*
 * Copies the current launcher's state into a plain view, or returns the defaults when there is no
 * live launcher.
 */
#include "platform/weapons/WeaponHud.h"

#include "platform/kits/WeaponSystem.h"
#include "platform/weapons/WeaponLauncher.h"

namespace platform {

WeaponHudView weapon_hud(const WeaponLauncher* current) {
    WeaponHudView v;
    if (!current || !current->object()) {
        return v;
    }
    v.has_weapon = true;
    // Only this field follows the switch; the rest are filled even while it is off.
    v.visible = WeaponSystem::show_hud;
    v.icon = current->Icon;
    v.ammo = current->ammo();
    v.ammo_max = current->AmmoMax;
    v.infinite_ammo = current->InfinityAmmo;
    v.reloading = current->is_reloading();
    v.reload_progress = current->reload_progress();
    return v;
}

}  // namespace platform

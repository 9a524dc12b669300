#pragma once
// What the on-screen weapon display shows for the current launcher, read in one call by whoever
// draws it (the window front end, the air-combat display). It obeys the level's display switch
// WeaponSystem::show_hud: while that is off, `visible` is false and nothing should be drawn.
#include <string>

namespace platform {

class WeaponLauncher;

struct WeaponHudView {
    bool visible = false;        // the switch is on and there is a current launcher
    bool has_weapon = false;     // a current launcher was given (and is alive)
    std::string icon;            // its texture name, "" for none
    int ammo = 0;                // rounds left
    int ammo_max = 0;            // rounds in a full magazine
    bool infinite_ammo = false;  // show no count at all
    bool reloading = false;
    float reload_progress = 1.0f;  // share of the reload done, 0..1 (1 when not reloading)
};

/// The display's view of the current launcher (null for none).
WeaponHudView weapon_hud(const WeaponLauncher* current);

}  // namespace platform

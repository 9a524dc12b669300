#pragma once
// WeaponLauncher: one gun. Shoot() may be called every frame: a shot leaves only when the fire
// interval has passed since the last one, the launcher is Active, it holds a round and is not
// reloading. Firing the last round starts a reload of ReloadTime seconds, after which the
// magazine is full again. Projectiles are drawn from the object pool and leave from the muzzle
// along the launcher's forward, carrying the launcher's target tags and its owner.
//
// All times are game time: at time scale 0 nothing fires and reloads stand still.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TemplateName.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class WeaponLauncher : public Behaviour {
public:
    std::vector<std::string> TargetTag = {"Enemy"};  // tags its projectiles may damage
    bool Active = true;               // the current weapon of its holder; inactive ones never fire
    TemplateName ProjectileTemplate;  // the projectile's template (with a Projectile component)
    float FireInterval = 0.1f;        // seconds of game time between two shots
    int AmmoMax = 30;                 // rounds in a full magazine
    int Ammo = -1;                    // rounds left; -1 (or more than AmmoMax) starts full
    bool InfinityAmmo = false;        // never runs out, never reloads
    float ReloadTime = 1.0f;          // seconds from the last round to a full magazine
    std::string Icon;                 // texture shown by the on-screen display; "" for none
    SceneObject Muzzle;               // where shots leave; none: MuzzleOffset from the launcher
    Vec3 MuzzleOffset{0.0f};          // in the launcher's own space
    float Spread = 0.0f;              // degrees: shots leave within this cone around forward
    float ProjectileSpeed = 0.0f;     // > 0 replaces the projectile's own Speed
    SceneObject Owner;  // immune to its shots and named in the damage; none: see owner()

    /// Fires one shot if the launcher may fire now; true when a projectile left.
    bool Shoot();
    /// Starts a reload now unless full, reloading or unlimited.
    void Reload();

    /// True while a reload is under way.
    bool is_reloading() const;
    /// Share of the reload done, 0 at its start to 1 at its end; 1 when not reloading.
    float reload_progress() const;
    /// Rounds left, counting a reload that has just completed.
    int ammo() const;
    /// Who fired: Owner when set, else the nearest of the launcher's object and its ancestors
    /// with a tag other than "Untagged", else the launcher's root.
    SceneObject owner() const;
    /// Where the next shot leaves, and which way (before spread).
    Vec3 muzzle_position() const;
    Vec3 muzzle_direction() const;
    /// Shots fired since the launcher was made.
    int64_t shots_fired() const { return shots_; }

    void on_create() override;
    void on_update() override;

    static void describe(Type<WeaponLauncher>& t);

private:
    void refresh_reload();
    void start_reload(double now_s);
    Vec3 spread_direction();

    double next_fire_s_ = -1.0e30;
    double reload_start_s_ = 0.0;
    double reload_end_s_ = 0.0;
    bool reloading_ = false;
    std::string broken_template_;  // failed to give a projectile: said once, not tried again
    int64_t shots_ = 0;
};

}  // namespace platform

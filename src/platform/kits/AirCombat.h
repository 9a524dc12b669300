#pragma once
// The air-combat kit: the player's aircraft controller (with a switch that lets it act or
// not), its weapons (current weapon, icon, ammunition, reload progress, unlimited flag), the
// target indicator with its cockpit cameras, the flight view that switches between cameras, and
// the mouse lock. Kept in one pair because the pieces only make sense together; game code reads
// and sets the few values its display and markers need.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Service.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Value.h"

namespace platform {

/// Whether the pointer is held by the game (captured for flying) or free for menus.
class MouseLock : public Service {
public:
    /// Free until the game locks it.
    explicit MouseLock(World& world) : Service(world) {}
    /// True between lock() and release(); the front end reads it to capture the pointer.
    bool locked() const { return locked_; }
    void lock() { locked_ = true; }
    void release() { locked_ = false; }

private:
    bool locked_ = false;
};

/// One gun of an aircraft: hitscan shots along its object's forward.
class AirWeapon : public Behaviour {
public:
    std::string icon;        // texture shown by displays; "" for none
    bool unlimited = false;  // never runs out, never reloads
    int ammo_max = 30;       // rounds in a full magazine
    float fire_interval_s = 0.15f;
    float reload_s = 2.0f;  // game seconds from the last round to a full magazine
    float damage = 20.0f;
    float range = 300.0f;

    /// Rounds left.
    int ammo() const { return ammo_; }
    /// True while a reload runs (no shots then).
    bool reloading() const { return reloading_; }
    /// Share of the reload done, 0..1; 1 when not reloading.
    float reload_progress() const;
    /// Fires once if it may; the hit object hears "ApplyDamage" naming `owner`.
    bool shoot(SceneObject owner);

    void on_create() override;
    void on_update() override;

    static void describe(Type<AirWeapon>& t);

private:
    int ammo_ = 0;
    bool reloading_ = false;
    double reload_start_s_ = 0.0;
    double last_shot_s_ = -1e9;
};

/// The aircraft's guns; one is current.
class AirWeaponController : public Behaviour {
public:
    std::vector<SceneObject> weapons;  // objects carrying an AirWeapon
    int current = 0;

    /// The current gun, or null when there is none.
    AirWeapon* current_weapon() const;
    /// Fires the current gun for `owner`.
    bool shoot(SceneObject owner);
    /// Makes the next gun current.
    void switch_weapon();

    static void describe(Type<AirWeaponController>& t);
};

/// Marks targets for the pilot and owns the cockpit cameras of the aircraft.
class TargetIndicator : public Behaviour {
public:
    std::vector<SceneObject> cockpit_cameras;  // entries may be empty

    static void describe(Type<TargetIndicator>& t);
};

/// Shows one camera of its list at a time; "C" on the aircraft steps through them.
class FlightView : public Behaviour {
public:
    std::vector<SceneObject> cameras;
    int index = 0;

    /// Adds a camera (hidden unless it is the current one); empty or known ones are ignored.
    void add_camera(SceneObject camera);
    /// Shows the next camera of the list and hides the others.
    void switch_camera();
    /// The camera shown now; null before any was added.
    SceneObject current_camera() const;

    void on_start() override;

    static void describe(Type<FlightView>& t);

private:
    void show_current();
};

/// Flies the aircraft from the virtual axes: "Horizontal" turns, "Vertical" pitches; "Fire1"
/// fires, "Fire2" switches guns, key C switches the flight view's camera. It only acts while
/// allowed to.
class AirPlayerController : public Behaviour {
public:
    float speed = 40.0f;                 // units per second
    float turn_speed = 70.0f;            // degrees per second at full stick
    Handle<AirWeaponController> weapon;  // its own object's when not set
    SceneObject report_death_to;         // hears "GameOver" when the aircraft dies; optional

    /// Whether the stick steers and fires (true until OnDead; set_allowed_to_act overrides it).
    bool allowed_to_act() const { return allowed_; }
    void set_allowed_to_act(bool allowed) { allowed_ = allowed; }
    /// Heard from the aircraft's health when it is destroyed (with or without a value).
    void OnDead(const Value& ignored);

    void on_create() override;
    void on_update() override;

    static void describe(Type<AirPlayerController>& t);

private:
    bool allowed_ = true;
};

}  // namespace platform

/*
 * Flies an aircraft and fires its guns. Each update the player controller turns and moves its
 * object from the input axes, then passes fire and switch requests to the weapon controller, which
 * forwards shots to the current AirWeapon. The weapon decides by itself whether it may fire, casts
 * a ray and sends damage as a message to what it hit. The flight view keeps one camera of its list
 * active, and the player controller steps it through them.
 */
#include "platform/kits/AirCombat.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/core/DamageRecord.h"

namespace platform {

// AirWeapon ---------------------------------------------------------------------------------

void AirWeapon::describe(Type<AirWeapon>& t) {
    t.field("icon", &AirWeapon::icon)
        .field("unlimited", &AirWeapon::unlimited)
        .field("ammo_max", &AirWeapon::ammo_max)
        .field("fire_interval_s", &AirWeapon::fire_interval_s)
        .field("reload_s", &AirWeapon::reload_s)
        .field("damage", &AirWeapon::damage)
        .field("range", &AirWeapon::range);
}

void AirWeapon::on_create() {
    // A negative ammo_max from a scene counts as an empty magazine.
    ammo_ = std::max(0, ammo_max);
}

float AirWeapon::reload_progress() const {
    if (!reloading_) return 1.0f;
    // Written as a negated comparison so that zero, negative and NaN durations all count as
    // finished, which also avoids dividing by zero. The next update then refills the magazine.
    if (!(reload_s > 0.0f)) return 1.0f;
    // Game time drives the reload: with reload_s 2, a reload started at 10 s stands at 0.75 when
    // the clock reads 11.5 s.
    const double done = (world().clock().time() - reload_start_s_) / reload_s;
    return static_cast<float>(std::clamp(done, 0.0, 1.0));
}

void AirWeapon::on_update() {
    if (reloading_ && reload_progress() >= 1.0f) {
        reloading_ = false;
        ammo_ = std::max(0, ammo_max);
    }
}

bool AirWeapon::shoot(SceneObject owner) {
    if (!is_active_and_enabled() || reloading_) return false;
    if (!unlimited && ammo_ <= 0) return false;
    const double now = world().clock().time();
    // last_shot_s_ starts far in the past, so the first shot is not held back by the interval.
    if (now - last_shot_s_ < fire_interval_s) return false;
    last_shot_s_ = now;
    // The short circuit leaves ammo_ untouched for unlimited guns. For the others, the shot that
    // takes the count from 1 to 0 still fires and starts the reload.
    if (!unlimited && --ammo_ == 0) {
        reloading_ = true;
        reload_start_s_ = now;
    }
    const SceneObject self = object();
    const Vec3 from = self.position();
    const Vec3 dir = self.rotation() * kVec3Forward;
    RaycastHit hit;
    auto& physics = world().service<Physics>();
    if (physics.raycast(from, dir, range, Physics::kDefaultRaycastLayers, hit,
                        QueryTriggers::Ignore) &&
        hit.object) {
        const SceneObject target = hit.object;
        // Hitting the owner or its child deals no damage, but the ray has ended there and the
        // round is spent.
        if (target != owner && !target.is_child_of(owner))
            target.send_message("ApplyDamage", Value::record(DamageRecord{damage, owner}));
    }
    // True means a shot was fired, whether or not it hit anything.
    return true;
}

// AirWeaponController -----------------------------------------------------------------------

void AirWeaponController::describe(Type<AirWeaponController>& t) {
    t.field("weapons", &AirWeaponController::weapons)
        .field("current", &AirWeaponController::current)
        .op("switch_weapon", &AirWeaponController::switch_weapon);
}

AirWeapon* AirWeaponController::current_weapon() const {
    if (current < 0 || current >= static_cast<int>(weapons.size())) return nullptr;
    return weapons[current].get_component<AirWeapon>();
}

bool AirWeaponController::shoot(SceneObject owner) {
    AirWeapon* w = current_weapon();
    return w && w->shoot(owner);
}

void AirWeaponController::switch_weapon() {
    if (weapons.empty()) return;
    // Wraps from the last gun to the first: with three guns, 2 goes to 0. A negative index is
    // treated as 0, so the next one is 1.
    current = (std::max(0, current) + 1) % static_cast<int>(weapons.size());
}

// TargetIndicator ---------------------------------------------------------------------------

void TargetIndicator::describe(Type<TargetIndicator>& t) {
    t.field("cockpit_cameras", &TargetIndicator::cockpit_cameras);
}

// FlightView --------------------------------------------------------------------------------

void FlightView::describe(Type<FlightView>& t) {
    t.field("cameras", &FlightView::cameras)
        .field("index", &FlightView::index)
        .op("switch_camera", &FlightView::switch_camera)
        .op("add_camera", &FlightView::add_camera);
}

void FlightView::on_start() {
    show_current();
}

void FlightView::add_camera(SceneObject camera) {
    if (!camera || std::find(cameras.begin(), cameras.end(), camera) != cameras.end()) return;
    cameras.push_back(camera);
    // Before the start cameras are only collected; on_start then shows the right one. Later
    // additions refresh at once, which hides the new camera unless it is current.
    if (started()) show_current();
}

void FlightView::switch_camera() {
    if (cameras.empty()) return;
    index = (std::max(0, index) + 1) % static_cast<int>(cameras.size());
    show_current();
}

SceneObject FlightView::current_camera() const {
    if (index < 0 || index >= static_cast<int>(cameras.size())) return {};
    return cameras[index];
}

void FlightView::show_current() {
    // An index outside the list, for example from a scene field, falls back to the first camera.
    if (index < 0 || index >= static_cast<int>(cameras.size())) index = 0;
    for (int i = 0; i < static_cast<int>(cameras.size()); ++i)
        if (i != index) cameras[i].set_active(false);
    current_camera().set_active(true);
}

// AirPlayerController -----------------------------------------------------------------------

void AirPlayerController::describe(Type<AirPlayerController>& t) {
    t.field("speed", &AirPlayerController::speed)
        .field("turn_speed", &AirPlayerController::turn_speed)
        .field("weapon", &AirPlayerController::weapon)
        .field("report_death_to", &AirPlayerController::report_death_to)
        .op("OnDead", &AirPlayerController::OnDead);
}

void AirPlayerController::on_create() {
    if (!weapon) weapon = object().get_component<AirWeaponController>();
}

void AirPlayerController::OnDead(const Value&) {
    // Stops steering, forward flight, firing and camera switching together, since on_update
    // returns early from now on.
    allowed_ = false;
    report_death_to.send_message("GameOver");
}

void AirPlayerController::on_update() {
    if (!allowed_) return;
    Input& in = world().service<Input>();
    const float dt = world().clock().delta_time();
    SceneObject self = object();
    // Scaled by frame time: at full stick, 70 degrees per second and a 0.02 s frame turn the
    // aircraft by 1.4 degrees.
    const Vec3 euler(-in.get_axis("Vertical") * turn_speed * dt,
                     in.get_axis("Horizontal") * turn_speed * dt, 0.0f);
    // Multiplying on the right applies the turn about the aircraft's own axes, so pitch stays
    // relative to the nose after a roll or turn. The move below reads the rotation again and
    // follows the new heading.
    self.set_rotation(self.rotation() * quat_from_euler_deg(euler));
    self.set_position(self.position() + self.rotation() * kVec3Forward * (speed * dt));
    if (weapon) {
        // Fire1 is read as held and asks for a shot every frame; the gun's fire_interval_s sets
        // the real rate. Fire2 is read as an edge, so holding it switches once.
        if (in.get_button("Fire1")) weapon->shoot(self);
        if (in.get_button_down("Fire2")) weapon->switch_weapon();
    }
    if (in.get_key_down("C"))
        if (FlightView* view = world().find_first<FlightView>()) view->switch_camera();
}

MS_REGISTER_TYPE(AirWeapon);
MS_REGISTER_TYPE(AirWeaponController);
MS_REGISTER_TYPE(TargetIndicator);
MS_REGISTER_TYPE(FlightView);
MS_REGISTER_TYPE(AirPlayerController);

}  // namespace platform

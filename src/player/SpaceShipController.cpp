/*
 * Flies a ship from the input axes by moving its transform rather than by applying forces. Each
 * frame moves and turns it first, then applies the climb and sink keys within the height band.
 * Building contacts act on this through speedmove and the body's constraints: touching sets the
 * speed to zero, leaving sets it to a fixed value. Trigger contacts hide pickups.
 */
#include "player/SpaceShipController.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

using namespace platform;

namespace {
constexpr float kClimb = 15.0f;            // units per second on U / M
constexpr float kSpeedAfterBuilding = 20.0f;

// Accepts the key from either the input service or its device, so either source can drive the
// climb.
bool held(const Input& in, const char* key) {
    return in.get_key(key) || in.device().get_key(key);
}
}  // namespace

void SpaceShipController::describe(Type<SpaceShipController>& t) {
    t.static_field("instance", &SpaceShipController::instance)
        .field("moveHorizontal", &SpaceShipController::moveHorizontal)
        .field("moveVertical", &SpaceShipController::moveVertical)
        .field("speedmove", &SpaceShipController::speedmove)
        .field("rotatespeed", &SpaceShipController::rotatespeed)
        .field("upDownVal", &SpaceShipController::upDownVal)
        .op("MyupDown", &SpaceShipController::MyupDown);
}

void SpaceShipController::on_create() {
    instance = this;
}

void SpaceShipController::on_start() {
    rb = get_component<Rigidbody>();
    upDownVal = 0.0f;
}

void SpaceShipController::on_update() {
    const Input& in = world().service<Input>();
    const float dt = world().clock().delta_time();
    moveHorizontal = in.get_axis("Horizontal");
    moveVertical = in.get_axis("Vertical");
    SceneObject me = object();
    // Travel follows the ship's own z axis: full stick at speed 15 covers 0.25 units in a 1/60 s
    // frame.
    me.translate_local({0.0f, 0.0f, moveVertical * dt * speedmove});
    me.rotate({0.0f, moveHorizontal * dt * rotatespeed, 0.0f});

    Vec3 p = me.position();
    float rate = 0.0f;
    if (held(in, "U")) {
        if (p.y >= kHighest) return;  // U wins over M even at the top, where it does nothing
        rate = kClimb;
    } else if (held(in, "M") && p.y > kLowest) {
        rate = -kClimb;
    } else {
        return;
    }
    // Trims the last step: from 119.9, a 0.02 s frame adds 0.3 and would give 120.2, which becomes
    // 120. This runs only while a key is acting, so a ship placed outside the band is not pulled
    // in by itself.
    p.y = std::clamp(p.y + dt * rate, kLowest, kHighest);
    me.set_position(p);
}

void SpaceShipController::touch_building(const Contact& contact) {
    if (!contact.other.compare_tag("Building")) return;
    if (rb)
        rb->constraints = RigidbodyConstraints::FreezePositionY |
                          RigidbodyConstraints::FreezePositionZ |
                          RigidbodyConstraints::FreezeRotation;
    speedmove = 0.0f;
}

void SpaceShipController::on_collision_enter(const Contact& contact) {
    touch_building(contact);
}

// Repeating the stop during contact keeps the speed at zero even if something else writes
// speedmove meanwhile.
void SpaceShipController::on_collision_stay(const Contact& contact) {
    touch_building(contact);
}

void SpaceShipController::on_collision_exit(const Contact& contact) {
    if (!contact.other.compare_tag("Building")) return;
    if (rb) rb->constraints = RigidbodyConstraints::FreezeAll;
    speedmove = kSpeedAfterBuilding;
}

void SpaceShipController::on_trigger_enter(const Contact& contact) {
    SceneObject other = contact.other;
    if (other.compare_tag("coin") || other.compare_tag("health") || other.compare_tag("gunpick"))
        other.set_active(false);
}

void SpaceShipController::MyupDown(float val) {
    upDownVal = val;
    log_info("SpaceShipController: up/down ", val);
}

MS_REGISTER_TYPE(SpaceShipController);

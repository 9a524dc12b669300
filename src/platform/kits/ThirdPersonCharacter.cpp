/*
 * Drives a character from input: each update reads the stick in the camera's frame, sets the
 * ground velocity, turns the object, runs a jump if one is under way, and copies the resulting
 * flags to the animator. Operations such as a jump or a stop only set flags, which take effect in
 * the next move. Health runs on a separate path: damage lowers it, tells the shared static sink,
 * and then may end in death, which switches off control but leaves falling and animator writes
 * running. Field values are checked once at creation, before the starting health is settled.
 */
#include "platform/kits/ThirdPersonCharacter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/Angles.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"

namespace platform {

std::function<void(float damage)> ThirdPersonCharacter::damage_sink;

namespace {

/// The direction on the ground plane, unit length, or zero when it has none.
Vec3 flat(const Vec3& v) {
    const Vec3 f(v.x, 0.0f, v.z);
    // The length test avoids dividing by nearly zero; callers take the zero result as "no
    // direction".
    const float len = glm::length(f);
    return len > 1e-4f ? f / len : Vec3(0.0f);
}

}  // namespace

void ThirdPersonCharacter::describe(Type<ThirdPersonCharacter>& t) {
    t.field("camera", &ThirdPersonCharacter::camera)
        .field("walk_speed", &ThirdPersonCharacter::walk_speed)
        .field("run_speed", &ThirdPersonCharacter::run_speed)
        .field("run_threshold", &ThirdPersonCharacter::run_threshold)
        .field("dead_zone", &ThirdPersonCharacter::dead_zone)
        .field("turn_speed", &ThirdPersonCharacter::turn_speed)
        .field("jump_speed", &ThirdPersonCharacter::jump_speed)
        .field("horizontal_axis", &ThirdPersonCharacter::horizontal_axis)
        .field("vertical_axis", &ThirdPersonCharacter::vertical_axis)
        .field("run_key", &ThirdPersonCharacter::run_key)
        .field("jump_key", &ThirdPersonCharacter::jump_key)
        .field("jump_button", &ThirdPersonCharacter::jump_button)
        .field("walk_parameter", &ThirdPersonCharacter::walk_parameter)
        .field("run_parameter", &ThirdPersonCharacter::run_parameter)
        .field("grounded_parameter", &ThirdPersonCharacter::grounded_parameter)
        .field("jump_parameter", &ThirdPersonCharacter::jump_parameter)
        .field("dead_parameter", &ThirdPersonCharacter::dead_parameter)
        .field("can_move", &ThirdPersonCharacter::can_move)
        .field("alive", &ThirdPersonCharacter::alive)
        .field("max_health", &ThirdPersonCharacter::max_health)
        .field("health", &ThirdPersonCharacter::health)
        .op("Jump", &ThirdPersonCharacter::jump)
        .op("StopMove", &ThirdPersonCharacter::stop_move)
        .op("StartMove", &ThirdPersonCharacter::start_move)
        .op("ApplyDamage", &ThirdPersonCharacter::apply_damage)
        .op("Heal", &ThirdPersonCharacter::heal)
        .reset([] { damage_sink = nullptr; });
}

void ThirdPersonCharacter::check_fields() {
    auto keep_sane = [this](float& v, float fallback, const char* field) {
        if (std::isfinite(v) && v >= 0.0f) return;
        log_warning("ThirdPersonCharacter on '", object().path(), "': ", field, " = ", v,
                    " is not a usable value; using ", fallback,
                    " (set a finite, non-negative number)");
        v = fallback;
    };
    keep_sane(walk_speed, 3.0f, "walk_speed");
    keep_sane(run_speed, 6.0f, "run_speed");
    keep_sane(run_threshold, 0.9f, "run_threshold");
    keep_sane(dead_zone, 0.1f, "dead_zone");
    keep_sane(turn_speed, 360.0f, "turn_speed");
    keep_sane(jump_speed, 6.0f, "jump_speed");
    keep_sane(max_health, 1000.0f, "max_health");
    if (!std::isfinite(health) || health < 0.0f) {
        log_warning("ThirdPersonCharacter on '", object().path(), "': health = ", health,
                    " is not a usable value; starting at max_health");
        // Zero is a marker here: on_create runs this check first, then turns a health of zero into
        // max_health.
        health = 0.0f;
    }
}

void ThirdPersonCharacter::on_create() {
    check_fields();
    // A scene value of 0 therefore means full health, and 1500 with a max_health of 1000 starts at
    // 1000.
    if (health <= 0.0f || health > max_health) health = max_health;
}

void ThirdPersonCharacter::on_enable() {
    animator_ = object().get_component_in_children<Animator>(true);
    // A jump asked for or begun before the object was hidden must not resume when it is shown
    // again.
    jump_requested_ = false;
    jumping_ = false;
    vertical_speed_ = 0.0f;
    // Several robots may share one camera; the one shown takes it over from a hidden one.
    if (camera && (!camera->target || !camera->target.active_in_hierarchy()) &&
        camera->target != object()) {
        // A target that is still active keeps the camera. snap() makes the camera start behind the
        // new target instead of gliding over from the old one.
        camera->target = object();
        camera->snap();
    }
}

void ThirdPersonCharacter::on_disable() {
    moving_ = running_ = jumping_ = false;
    move_velocity_ = Vec3(0.0f);
}

void ThirdPersonCharacter::jump() {
    jump_requested_ = true;
}
// Walking, turning and take-off stop, but a jump already begun still runs to its landing.
void ThirdPersonCharacter::stop_move() {
    can_move = false;
}
void ThirdPersonCharacter::start_move() {
    can_move = true;
}

void ThirdPersonCharacter::apply_damage(const DamageRecord& record) {
    if (!alive) return;
    const float damage = record.Damage;
    if (!std::isfinite(damage) || damage < 0.0f) {
        // A hit that heals or is not a number is a bug of its dealer; it must not poison health.
        log_warning("ThirdPersonCharacter on '", object().path(), "': ignored damage ", damage,
                    " from '", record.Owner ? record.Owner.path() : std::string("none"),
                    "' (damage must be a finite number >= 0)");
        return;
    }
    // Health stops at 0 but the sink gets the whole hit: 50 damage on 30 health leaves 0 and
    // reports 50.
    health = std::max(0.0f, health - damage);
    // The sink may end the level or destroy this object: nothing of `this` is used after it
    // but the death, which checks the object again.
    const SceneObject self = object();
    if (damage_sink) damage_sink(damage);
    // Health is read after the sink, and `alive` is still set until here, so a sink that heals the
    // character prevents the death.
    if (self && health <= 0.0f) die();
}

void ThirdPersonCharacter::heal(float amount) {
    if (!alive || !std::isfinite(amount) || amount <= 0.0f) return;
    health = std::min(max_health, health + amount);
}

void ThirdPersonCharacter::die() {
    if (!alive) return;
    alive = false;
    moving_ = running_ = false;
    move_velocity_ = Vec3(0.0f);
    // Written at once, since on_update returns before its own write while game time is frozen or
    // the controller is off.
    write_animator();
}

void ThirdPersonCharacter::set_parameter(const std::string& name, bool value) {
    // An animator that lacks the parameter warns once itself, naming it.
    if (!name.empty()) animator_->set_bool(name, value);
}

void ThirdPersonCharacter::write_animator() {
    // This check also covers set_parameter, which uses animator_ without one.
    if (!animator_) return;
    set_parameter(walk_parameter, moving_);
    set_parameter(run_parameter, moving_ && running_);
    set_parameter(grounded_parameter, grounded_);
    set_parameter(jump_parameter, jumping_);
    set_parameter(dead_parameter, !alive);
}

void ThirdPersonCharacter::turn(const Vec3& face, float dt) {
    const Vec3 f = flat(object().forward());
    // atan2(x, z) measures yaw from +Z towards +X; an object facing straight up or down counts as
    // yaw 0.
    const float current = f == Vec3(0.0f) ? 0.0f : glm::degrees(std::atan2(f.x, f.z));
    const float wanted = glm::degrees(std::atan2(face.x, face.z));
    // At 360 degrees a second and dt = 1/60 the step is 6, so a turn from 0 to 90 takes 15 frames.
    // A negative turn_speed would cross the clamp's bounds; check_fields replaces one at creation.
    const float step = turn_speed * dt;
    const float delta = std::clamp(wrap_deg(wanted - current), -step, step);
    // Upright always: only the yaw is kept.
    object().set_rotation(glm::angleAxis(glm::radians(current + delta), kVec3Up));
}

void ThirdPersonCharacter::move(CharacterController& controller, float dt) {
    Input& in = world().service<Input>();

    // The stick, in the camera's frame (world axes without a camera in view).
    Vec2 stick(horizontal_axis.empty() ? 0.0f : in.get_axis(horizontal_axis),
               vertical_axis.empty() ? 0.0f : in.get_axis(vertical_axis));
    // One NaN axis would spread through the length to the other, then into the velocity.
    if (!std::isfinite(stick.x) || !std::isfinite(stick.y)) stick = Vec2(0.0f);
    float push = glm::length(stick);
    // (1, 1) has length 1.41 and becomes (0.71, 0.71), so diagonals are no faster than straight
    // lines.
    if (push > 1.0f) stick /= push, push = 1.0f;  // keys held diagonally
    if (push < dead_zone) stick = Vec2(0.0f), push = 0.0f;

    Vec3 forward = kVec3Forward;
    ThirdPersonCamera* cam = camera.get();
    const bool in_view = cam && cam->object().active_in_hierarchy();
    if (in_view) {
        // Flattened so that a camera tilted down does not slow the walk; one looking straight down
        // leaves world forward in place.
        const Vec3 f = flat(cam->object().forward());
        if (f != Vec3(0.0f)) forward = f;
    }
    const Vec3 right = glm::cross(kVec3Up, forward);

    // A dead or stopped character still goes through the rest of move(), so a jump under way can
    // land.
    const bool free = alive && can_move;
    moving_ = free && push > 0.0f;
    running_ = moving_ && ((!run_key.empty() && in.get_key(run_key)) || push >= run_threshold);
    const Vec3 dir = right * stick.x + forward * stick.y;  // length = push
    // dir keeps the push as its length, so speed follows the stick: 0.5 at a walk_speed of 3 gives
    // 1.5 units a second.
    move_velocity_ = moving_ ? dir * (running_ ? run_speed : walk_speed) : Vec3(0.0f);

    // Facing: the camera's yaw while turning with it, else the way the character goes.
    if (free) {
        // Turning with the camera happens even at a standstill; otherwise an idle character keeps
        // its facing.
        if (in_view && cam->turn_with_camera) {
            const Vec3 f = flat(cam->object().forward());
            if (f != Vec3(0.0f)) turn(f, dt);
        } else if (moving_) {
            turn(flat(dir), dt);
        }
    }

    // Take-off: a jump asked for by key, button or operation, on the ground only.
    const bool asked = jump_requested_ || (!jump_key.empty() && in.get_key_down(jump_key)) ||
                       (!jump_button.empty() && in.get_button_down(jump_button));
    // Cleared whether or not it is used, so a jump asked for in mid-air is not saved up for the
    // landing.
    jump_requested_ = false;
    if (asked && free && controller.is_grounded() && !jumping_) {
        jumping_ = true;
        vertical_speed_ = jump_speed;
    }

    if (jumping_) {
        // A ballistic arc under the physics gravity; simple_move takes over after landing.
        Physics* physics = world().find_service<Physics>();
        const float g = physics ? physics->gravity().y : -9.81f;
        // Speed changes before the step: 6 with g = -9.81 and dt = 0.02 becomes 5.80, a rise of
        // 0.116 units this frame.
        vertical_speed_ += g * dt;
        const CollisionFlags flags =
            controller.move(move_velocity_ * dt + Vec3(0.0f, vertical_speed_ * dt, 0.0f));
        // Without this the character would hang against a ceiling until gravity had used up the
        // upward speed.
        if (has_flag(flags, CollisionFlags::Above))
            vertical_speed_ = std::min(vertical_speed_, 0.0f);
        // A ground report while still rising, as could come in the take-off frame, must not end
        // the arc.
        if (controller.is_grounded() && vertical_speed_ <= 0.0f) jumping_ = false;
    } else {
        controller.simple_move(move_velocity_);
    }
    grounded_ = controller.is_grounded();
}

void ThirdPersonCharacter::on_update() {
    CharacterController* controller = get_component<CharacterController>();
    if (!controller) {
        if (!warned_no_controller_) {
            warned_no_controller_ = true;
            log_warning("ThirdPersonCharacter on '", object().path(),
                        "': the object has no CharacterController, so it cannot move; add one");
        }
        return;
    }
    // Frozen game time: nothing moves, turns or takes off; a jump asked for now is dropped.
    const float dt = world().clock().delta_time();
    // Written as a negation so that a NaN dt stops here too.
    if (!(dt > 0.0f)) {
        jump_requested_ = false;
        return;
    }
    if (!controller->is_active_and_enabled()) return;
    move(*controller, dt);
    write_animator();
}

MS_REGISTER_TYPE(ThirdPersonCharacter);

}  // namespace platform

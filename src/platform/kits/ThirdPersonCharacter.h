#pragma once
// The third-person character kit's controller on the robot: it walks, runs, turns and jumps with
// the object's CharacterController from the virtual axes (the movement joystick feeds them),
// relative to its follow camera, drives the animator's bool parameters, and takes the damage
// that "ApplyDamage" messages deliver. docs/character.md has the whole contract.
#include <functional>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kits/ThirdPersonCamera.h"
#include "platform/core/DamageRecord.h"

namespace platform {

class CharacterController;

class ThirdPersonCharacter : public Behaviour {
public:
    /// Called with each hit's damage that a live character takes (the game points it at the
    /// level's health). Reset to none with the other statics.
    static std::function<void(float damage)> damage_sink;

    /// The follow camera that trails this character.
    Handle<ThirdPersonCamera> camera;

    // Movement, in units per second and degrees per second.
    float walk_speed = 3.0f;
    float run_speed = 6.0f;
    /// Stick push (0..1) from which the character runs; above 1 only the run key runs.
    float run_threshold = 0.9f;
    /// Stick push below this counts as none.
    float dead_zone = 0.1f;
    float turn_speed = 360.0f;
    /// Upward speed at take-off; gravity is the physics gravity.
    float jump_speed = 6.0f;

    // Controls ("" for none).
    std::string horizontal_axis = "Horizontal";
    std::string vertical_axis = "Vertical";
    std::string run_key = "LeftShift";
    std::string jump_key = "Space";
    std::string jump_button = "Jump";

    // Animator bool parameters ("" leaves that one alone).
    std::string walk_parameter = "Walk";  // moving at any pace
    std::string run_parameter = "Run";    // moving at run pace
    std::string grounded_parameter = "Grounded";
    std::string jump_parameter = "Jump";  // from take-off to landing
    std::string dead_parameter = "Dead";

    /// Off: the character stands (gravity still acts). StopMove / StartMove switch it.
    bool can_move = true;
    /// False once health has reached 0: no movement and no more damage.
    bool alive = true;
    float max_health = 1000.0f;
    /// Health left; 0 in the scene file means "start at max_health".
    float health = 0.0f;

    /// Jumps at the next update if the character stands on the ground and may move.
    void jump();
    /// Freezes movement (attacks); the character still falls and animates standing.
    void stop_move();
    void start_move();
    /// While alive: lowers health by the damage, tells damage_sink, and dies at 0.
    void apply_damage(const DamageRecord& record);
    /// While alive: raises health by amount, up to max_health.
    void heal(float amount);

    /// As of the last update: standing on something; pushed by the stick; moving with the run key
    /// held or the stick past run_threshold. A dead or disabled character neither moves nor runs.
    bool is_grounded() const { return grounded_; }
    bool is_moving() const { return moving_; }
    bool is_running() const { return running_; }
    /// From take-off until landing.
    bool is_jumping() const { return jumping_; }
    /// The horizontal velocity asked of the controller this frame, units per second.
    Vec3 move_velocity() const { return move_velocity_; }
    /// The animator driven (on this object or a child), or null.
    Animator* animator() const { return animator_.get(); }

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_update() override;

    static void describe(Type<ThirdPersonCharacter>& t);

private:
    void check_fields();
    void move(CharacterController& controller, float dt);
    void turn(const Vec3& face, float dt);
    void die();
    void set_parameter(const std::string& name, bool value);
    void write_animator();

    Handle<Animator> animator_;
    bool warned_no_controller_ = false;
    bool jump_requested_ = false;
    bool jumping_ = false;
    bool grounded_ = false;
    bool moving_ = false;
    bool running_ = false;
    float vertical_speed_ = 0.0f;  // units per second, during a jump
    Vec3 move_velocity_{0.0f};
};

}  // namespace platform

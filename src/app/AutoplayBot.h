#pragma once
// The autoplay bot: plays a level as a person would, through the virtual input and button taps
// only; it reads the scene but never writes game state. Each frame it steers the robot on screen
// towards the nearest live enemy (active objects tagged "RoboEnemy", "Vehicle" or "Enemy"),
// holds Fire1 while that enemy is in range (the level fires the robot's weapon, `hero`), and taps
// the robot's missile button (the one bound to MyGameManager.RobotFireChange) while the stock
// lasts. It closes the tutorial pause like a player tapping OK.
//
// In modes 3 to 6 it first takes a trip in the form the mode offers, through the same controls a
// player uses: the car (E), a drive, a take-off (the Fly button, the throttle slider), a flight
// towards the enemies, a landing (T), a drive and the way back to the robot; the lion (fighting
// with its fire button) or the spaceship (climbing on U for its first seconds, where the keyboard
// has that key) for a stretch and back. Then it plays the rest of the level as the robot, which the level's scoring counts on.
//
// In touch mode it has only what a phone player has: it lays the screen out as the window does
// and puts fingers on the on-screen joystick and buttons where they are drawn (pressing, dragging
// and lifting through the window's pointer handling), never the keyboard or "Fire1".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Button;
class World;
}  // namespace platform

namespace app {

struct BotSettings {
    /// Fire1 is held while the target is this close, in units.
    float fire_range = 40.0f;
    /// The bot stops walking this close to the target, in units.
    float stand_off = 10.0f;
    /// Game seconds between two missile taps.
    float missile_interval_s = 2.0f;
    /// Play only through the on-screen controls, on a screen of this many pixels.
    bool touch = false;
    int screen_width = 1280;
    int screen_height = 720;
};

/// The forms the bot can be seen in; Converting while a conversion rig plays.
enum class BotForm { Robot, Converting, Car, FlyingCar, Lion, FlyingLion, Ship };
constexpr int kBotForms = 7;
const char* bot_form_name(BotForm f);

class AutoplayBot {
public:
    explicit AutoplayBot(platform::World& world, BotSettings settings = {});
    ~AutoplayBot();
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    /// Looks at the scene and sets the input of the next frame; call it before every frame.
    void think();
    /// Enemies seen alive that then died (destroyed, or hidden on their own) since the last load.
    int kills() const { return kills_; }
    /// The enemy the bot went for in the last think, or none.
    platform::SceneObject target() const { return target_; }
    /// Missile taps that reached a button.
    int missiles_fired() const { return missiles_; }
    /// The form on screen now.
    BotForm form() const;
    /// Game seconds spent in a form since the bot was made.
    double form_seconds(BotForm f) const { return form_s_[static_cast<int>(f)]; }
    /// The highest the player's body has been in a form, in units (-inf when never seen in it).
    float form_top(BotForm f) const { return form_top_[static_cast<int>(f)]; }
    /// How far the player's body went across the ground in a form, in units.
    float form_travel(BotForm f) const { return form_travel_[static_cast<int>(f)]; }
    /// "robot 80% car 5% ...": the share of the watched time in each form seen.
    std::string form_shares() const;

private:
    struct Fingers;  // touch mode: the screen and the fingers on it
    /// The form trip: where the bot is on its way out of the robot and back.
    enum class Trip { NotStarted, ToForm, InForm, TakeOff, Flying, Landing, Driving, Back, Done };

    /// The object of the form on screen, or none while converting.
    platform::SceneObject body() const;
    void watch_forms(double now_s);
    /// Plays a frame of the form trip; false when the trip is over (or not for this mode).
    bool take_trip(const std::vector<platform::SceneObject>& live, double now_s);
    void next_leg(Trip t, double now_s);
    /// Taps the button whose click calls the level controller's `op`; true when it took it.
    bool tap_op(std::string_view op);
    /// Holds a virtual key down (through its on-screen button in touch mode) or lets it go.
    void hold_key(std::string_view key, bool held);
    /// Sets the throttle slider of the flying car the way a thumb drags it.
    void set_throttle(float t);
    /// Stick towards a target for a form that turns on x and drives on y.
    void steer(const platform::SceneObject& me, const platform::SceneObject& target, float v);

    platform::SceneObject player() const;
    void release();
    void track(const std::vector<platform::SceneObject>& live);
    bool missile_due(double now_s) const;
    void fire_missile(double now_s);
    void close_tutorial();
    /// Sets the stick and the fire hold: through the virtual input, or with fingers.
    void control(float h, float v, bool fire);

    platform::World& world_;
    BotSettings settings_;
    int loads_seen_ = -1;
    int kills_ = 0;
    int missiles_ = 0;
    double last_missile_s_ = -1e9;
    bool holding_fire_ = false;
    platform::SceneObject target_;
    std::vector<platform::SceneObject> alive_;  // enemies seen alive
    platform::Handle<platform::Button> missile_button_;
    bool missile_button_searched_ = false;
    std::unique_ptr<Fingers> fingers_;

    Trip trip_ = Trip::NotStarted;
    double leg_start_s_ = 0.0;
    double last_fire_tap_s_ = -1e9;
    bool throttle_set_ = false;
    std::string held_key_;
    double last_watch_s_ = -1.0;
    bool seen_form_ = false;
    double form_s_[kBotForms] = {};
    float form_top_[kBotForms];
    float form_travel_[kBotForms] = {};
    platform::SceneObject last_body_;
    platform::Vec3 last_body_at_{0.0f};
};

}  // namespace app

#pragma once
// The autoplay bot: plays a level as a person would, through the virtual input and button taps
// only; it reads the scene but never writes game state. Each frame it steers the robot on screen
// towards the nearest live enemy (active objects tagged "RoboEnemy", "Vehicle" or "Enemy"),
// holds Fire1 while that enemy is in range (the level fires the robot's weapon, `hero`), and taps
// the robot's missile button (the one bound to MyGameManager.RobotFireChange) while the stock
// lasts. It closes the tutorial pause like a player tapping OK.
//
// In touch mode it has only what a phone player has: it lays the screen out as the window does
// and puts fingers on the on-screen joystick and buttons where they are drawn (pressing, dragging
// and lifting through the window's pointer handling), never the keyboard or "Fire1".
#include <memory>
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

private:
    struct Fingers;  // touch mode: the screen and the fingers on it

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
};

}  // namespace app

#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "app/window/PointerRouter.h"
#include "app/window/UiLayout.h"

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/TouchButton.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/weapons/WeaponLauncher.h"
#include "platform/scene/SceneManager.h"
#include "platform/traffic/TrafficDriver.h"
#include "platform/vehicle/VehiclePedal.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "player/CarController.h"
#include "player/HeroWeapon.h"
#include "progress/MyGameManager.h"

namespace app {

using namespace platform;

namespace {

constexpr std::string_view kEnemyTags[] = {"RoboEnemy", "Vehicle", "Enemy"};

Vec3 flat(Vec3 v) {
    v.y = 0.0f;
    const float n = std::sqrt(v.x * v.x + v.z * v.z);
    return n > 1e-6f ? v / n : Vec3(0.0f);
}

// Within this angle a shot straight ahead still meets an enemy's body at the stand-off distance.
constexpr float kAimTolerance_deg = 2.0f;
// Just past the character's dead zone: it turns at full speed but hardly walks.
constexpr float kNudge = 0.15f;
// Nearer than this the robot's gun (about a unit off its middle) fires from beside or beyond an
// enemy's body (0.6 in radius), so the shots miss it.
constexpr float kTooClose = 2.5f;

constexpr float kNoMuzzle = 1e30f;

/// Where the robot's current gun fires from, or kNoMuzzle on every axis without one.
Vec3 muzzle_of(const SceneObject& me) {
    if (const auto* hero = me.get_component<HeroWeapon>())
        if (const WeaponLauncher* gun = hero->GetCurrentWeapon()) return gun->muzzle_position();
    return Vec3(kNoMuzzle);
}

/// True when the segment from `from` to `to` meets the target before anything else, or meets
/// nothing. The robot's own body is seen through, as its shots fly through it.
bool clear_to(World& world, const SceneObject& me, const SceneObject& target, Vec3 from,
              const Vec3& to) {
    const Vec3 dir = glm::normalize(to - from);
    for (int skips = 0; skips < 4; ++skips) {
        RaycastHit hit;
        // Triggers (pickups, path nodes) stop no shot, so they block no sight either.
        if (!world.service<Physics>().linecast(from, to, Physics::kDefaultRaycastLayers, hit,
                                               QueryTriggers::Ignore))
            return true;
        if (!hit.object.is_child_of(me))
            return hit.object.is_child_of(target) || target.is_child_of(hit.object);
        from = hit.point + dir * 0.01f;
        if (glm::dot(to - from, dir) <= 0.0f) return true;
    }
    return false;
}

/// True when nothing but the target stands between the robot's gun (its chest, without one)
/// and the target's middle.
bool in_sight(World& world, const SceneObject& me, const SceneObject& target) {
    Vec3 from = muzzle_of(me);
    if (from == Vec3(kNoMuzzle)) from = me.position() + Vec3(0.0f, 1.4f, 0.0f);
    return clear_to(world, me, target, from, target.position() + Vec3(0.0f, 1.1f, 0.0f));
}

/// True when the robot's shots, fired now, would meet the target before anything else (or
/// nothing within its distance): a gun pushed against a wall's corner hits the wall.
bool shots_reach(World& world, const SceneObject& me, const SceneObject& target, float dist) {
    const auto* hero = me.get_component<HeroWeapon>();
    const WeaponLauncher* gun = hero ? hero->GetCurrentWeapon() : nullptr;
    if (!gun) return true;
    const Vec3 from = gun->muzzle_position();
    return clear_to(world, me, target, from, from + gun->muzzle_direction() * (dist + 2.0f));
}

/// Degrees between where the robot faces and the flat direction `to`.
float facing_error_deg(const SceneObject& me, const Vec3& to) {
    const Vec3 f = flat(me.forward());
    if (f == Vec3(0.0f) || to == Vec3(0.0f)) return 0.0f;
    return glm::degrees(std::acos(std::clamp(glm::dot(f, to), -1.0f, 1.0f)));
}

// True when one of the actions calls that operation of the level controller.
bool calls(const std::vector<Action>& actions, std::string_view op) {
    const std::string prefix = "MyGameManager." + std::string(op) + " ";
    return std::any_of(actions.begin(), actions.end(),
                       [&](const Action& a) { return a.label().starts_with(prefix); });
}

bool calls(const Button& b, std::string_view op) {
    return calls(b.on_click, op);
}

// Taps the first pressable button under root that calls the operation; true when one was tapped.
bool tap_button_calling(SceneObject root, std::string_view op) {
    if (!root) return false;
    for (Button* b : root.get_components_in_children<Button>())
        if (b->pressable() && calls(*b, op)) return b->press();
    return false;
}

}  // namespace

// Touch mode: the screen as the window lays it out, and three fingers on it (the stick, the fire
// button, taps). They press where the controls are drawn, through the window's pointer handling.
struct AutoplayBot::Fingers {
    static constexpr int64_t kStick = 1, kFire = 2, kTap = 3, kKey = 4;
    static constexpr int64_t kPedal = 5;  // one finger per pedal role: 5..8

    World& world;
    int width, height;
    frontend::PointerRouter router;
    frontend::UiFrame screen;
    Vec2 at[9] = {};  // where each finger is (by its id)

    static Vec2 centre(const frontend::UiElement& e) {
        return {e.rect.x + e.rect.width * 0.5f, e.rect.y + e.rect.height * 0.5f};
    }

    void look() { screen = frontend::build_ui(world, width, height, frontend::estimate_text); }

    /// The first drawn button (under `root`, when given) whose `list` calls the level
    /// controller's `op`.
    const frontend::UiElement* button(std::vector<Action> Button::*list, std::string_view op,
                                      SceneObject root = {}) const {
        for (const frontend::UiElement& e : screen.elements) {
            if (e.kind != frontend::UiKind::Button) continue;
            if (root && !(e.object == root || e.object.is_child_of(root))) continue;
            if (const Button* b = e.object.get_component<Button>(); b && calls(b->*list, op))
                return &e;
        }
        return nullptr;
    }

    /// Taps the middle of a drawn control. True when the tap lands on it while it takes taps.
    bool tap(const frontend::UiElement& e) {
        const Vec2 at = centre(e);
        const frontend::UiElement* hit = frontend::hit_test(screen, at.x, at.y);
        const bool lands = hit && hit->object == e.object && e.interactive;
        router.down(screen, kTap, at.x, at.y);
        router.up(screen, world, kTap, at.x, at.y);
        return lands;
    }

    /// Holds the first drawn joystick pushed by (h, v), or lifts the thumb off it.
    void stick(float h, float v) {
        const frontend::UiElement* j = nullptr;
        for (const frontend::UiElement& e : screen.elements)
            if (e.kind == frontend::UiKind::Joystick) {
                j = &e;
                break;
            }
        // The car hides the stick and shows its pedals instead.
        pedals(j ? 0.0f : h, j ? 0.0f : v);
        if (!j || (h == 0.0f && v == 0.0f)) {
            lift(kStick);
            return;
        }
        const Vec2 c = centre(*j);
        const float radius = j->rect.width * 0.5f;
        if (!router.is_down(kStick)) router.down(screen, kStick, c.x, c.y);
        at[kStick] = {c.x + h * radius, c.y - v * radius};
        router.move(screen, kStick, at[kStick].x, at[kStick].y);
    }

    /// Keeps a finger on the fire button (the one whose press sets the fire hold) or lifts it.
    void hold_fire(bool fire) {
        const frontend::UiElement* b = fire ? button(&Button::on_press, "MakeBoolTrue") : nullptr;
        if (router.is_down(kFire)) {
            if (b && centre(*b) == at[kFire]) return;
            lift(kFire);
        }
        if (b && b->interactive) {
            at[kFire] = centre(*b);
            router.down(screen, kFire, at[kFire].x, at[kFire].y);
        }
    }

    /// Keeps a finger on the drawn on-screen key `key`, or lifts it; false when none is drawn.
    bool hold_key(std::string_view key, bool held) {
        if (!held) {
            lift(kKey);
            return true;
        }
        if (router.is_down(kKey)) return true;
        for (const frontend::UiElement& e : screen.elements) {
            if (e.kind != frontend::UiKind::TouchButton) continue;
            const auto* b = e.object.get_component<TouchButton>();
            if (!b || b->key != key) continue;
            at[kKey] = centre(e);
            router.down(screen, kKey, at[kKey].x, at[kKey].y);
            return true;
        }
        return false;
    }

    /// Drags the first drawn slider under `root` to `t` of its width and lets go.
    bool slide(SceneObject root, float t) {
        for (const frontend::UiElement& e : screen.elements) {
            if (e.kind != frontend::UiKind::Slider) continue;
            if (root && !(e.object == root || e.object.is_child_of(root))) continue;
            const float x = e.rect.x + e.rect.width * t, y = e.rect.y + e.rect.height * 0.5f;
            router.down(screen, kTap, x, y);
            router.up(screen, world, kTap, x, y);
            return true;
        }
        return false;
    }

    /// Holds the drawn pedals that push the car by (h, v): gas or brake, left or right.
    void pedals(float h, float v) {
        constexpr float kDead = 0.3f;
        hold_pedal(PedalRole::Gas, v > kDead);
        hold_pedal(PedalRole::Brake, v < -kDead);
        hold_pedal(PedalRole::Left, h < -kDead);
        hold_pedal(PedalRole::Right, h > kDead);
    }

    void hold_pedal(PedalRole role, bool held) {
        const int64_t finger = kPedal + static_cast<int64_t>(role);
        if (!held) return lift(finger);
        if (router.is_down(finger)) return;
        for (const frontend::UiElement& e : screen.elements) {
            const auto* p = e.object.get_component<VehiclePedal>();
            if (e.kind != frontend::UiKind::TouchButton || !p || p->role != role) continue;
            at[finger] = centre(e);
            router.down(screen, finger, at[finger].x, at[finger].y);
            return;
        }
    }

    void lift(int64_t finger) {
        if (router.is_down(finger)) router.up(screen, world, finger, at[finger].x, at[finger].y);
    }

    void lift_all() {
        lift(kStick);
        lift(kFire);
        lift(kKey);
        pedals(0.0f, 0.0f);
    }
};

const char* bot_form_name(BotForm f) {
    static constexpr const char* kNames[kBotForms] = {
        "robot", "converting", "car", "flying car", "lion", "flying lion", "ship"};
    return kNames[static_cast<int>(f)];
}

AutoplayBot::AutoplayBot(World& world, BotSettings settings) : world_(world), settings_(settings) {
    std::fill(std::begin(form_top_), std::end(form_top_), -std::numeric_limits<float>::infinity());
    if (settings_.touch)
        fingers_ = std::make_unique<Fingers>(
            Fingers{world, settings_.screen_width, settings_.screen_height, {}, {}});
}

AutoplayBot::~AutoplayBot() = default;

SceneObject AutoplayBot::player() const {
    MyGameManager* gm = MyGameManager::Instance.get();
    if (gm && gm->gameMode >= 2 && gm->gameMode <= 6) {
        const int slot = gm->gameMode - 2;
        if (slot < static_cast<int>(gm->TrasformerPlayers.size())) {
            SceneObject robot = gm->TrasformerPlayers[slot];
            if (robot && robot.active_in_hierarchy()) return robot;
        }
    }
    // Other forms and free roam: whatever the player controls now.
    return world_.find_with_tag("Player");
}

void AutoplayBot::release() {
    target_ = {};
    if (fingers_) {
        fingers_->lift_all();
        return;
    }
    Input& in = world_.service<Input>();
    in.set_axis("Horizontal", 0.0f);
    in.set_axis("Vertical", 0.0f);
    if (holding_fire_) in.set_button("Fire1", false);
    holding_fire_ = false;
}

void AutoplayBot::track(const std::vector<SceneObject>& live) {
    // An enemy dies by being destroyed or by hiding itself; a hidden group is not a kill.
    auto gone = [](const SceneObject& e) { return !e || !e.active_self(); };
    kills_ += static_cast<int>(std::count_if(alive_.begin(), alive_.end(), gone));
    alive_.erase(std::remove_if(alive_.begin(), alive_.end(), gone), alive_.end());
    for (const SceneObject& e : live)
        if (std::find(alive_.begin(), alive_.end(), e) == alive_.end()) alive_.push_back(e);
}

void AutoplayBot::close_tutorial() {
    MyGameManager* gm = MyGameManager::Instance.get();
    if (!gm || !gm->TutorialPanel || !gm->TutorialPanel.active_in_hierarchy()) return;
    if (!fingers_) {
        tap_button_calling(gm->TutorialPanel, "DeActiveTutorialPanel");
        return;
    }
    if (const auto* ok = fingers_->button(&Button::on_click, "DeActiveTutorialPanel", gm->TutorialPanel)) {
        fingers_->tap(*ok);
        fingers_->look();  // the panel has gone
    }
}

bool AutoplayBot::missile_due(double now_s) const {
    static const bool available = [] {
        const TypeInfo* t = TypeRegistry::of<MyGameManager>();
        return t && t->find_op("RobotFireChange");
    }();
    return available && now_s - last_missile_s_ >= settings_.missile_interval_s &&
           HeroWeapon::racket_val > 0 && !HeroWeapon::misile_empty;
}

void AutoplayBot::fire_missile(double now_s) {
    if (!missile_due(now_s)) return;
    if (fingers_) {
        if (const auto* b = fingers_->button(&Button::on_click, "RobotFireChange");
            b && fingers_->tap(*b)) {
            ++missiles_;
            last_missile_s_ = now_s;
        }
        return;
    }
    if (!missile_button_ && !missile_button_searched_) {
        missile_button_searched_ = true;
        for (Button* b : world_.find_all<Button>(true))
            if (calls(*b, "RobotFireChange")) {
                missile_button_ = b;
                break;
            }
    }
    if (missile_button_ && missile_button_->pressable() && missile_button_->press()) {
        ++missiles_;
        last_missile_s_ = now_s;
    }
}

void AutoplayBot::think() {
    if (SceneManager* scenes = world_.find_service<SceneManager>();
        scenes && scenes->loads_completed() != loads_seen_) {
        // A new scene: what was seen of the old one neither died nor counts.
        loads_seen_ = scenes->loads_completed();
        alive_.clear();
        missile_button_ = nullptr;
        missile_button_searched_ = false;
        if (fingers_) fingers_->router.release_all();  // the old scene's controls are gone
        trip_ = Trip::NotStarted;
        held_key_.clear();
        last_watch_s_ = -1.0;
        seen_form_ = false;
    }
    std::vector<SceneObject> live;
    for (std::string_view tag : kEnemyTags)
        for (SceneObject e : world_.find_all_with_tag(tag))
            if (!e.get_component<TrafficDriver>()) live.push_back(e);  // traffic is no enemy
    track(live);

    if (fingers_) fingers_->look();
    close_tutorial();
    const MyGameManager* gm = MyGameManager::Instance.get();
    const double now = world_.clock().time();
    const bool playing = gm && !MyGameManager::GameEnd && !MyGameManager::GamePaused &&
                         world_.clock().time_scale() != 0.0f;
    if (playing) watch_forms(now);
    if (playing && take_trip(live, now)) return;
    const SceneObject me = player();
    if (!playing || !me) {
        release();
        return;
    }

    const Vec3 at = me.position();
    SceneObject nearest;
    float best = 0.0f;
    for (const SceneObject& e : live) {
        const Vec3 d = e.position() - at;
        const float dist2 = d.x * d.x + d.z * d.z;
        if (!nearest || dist2 < best) nearest = e, best = dist2;
    }
    target_ = nearest;
    if (!nearest) {
        release();
        return;
    }

    // The stick moves the character relative to its follow camera, as a player sees it.
    SceneObject view = me;
    if (auto* character = me.get_component<ThirdPersonCharacter>();
        character && character->camera && character->camera.object().active_in_hierarchy())
        view = character->camera.object();
    const float dist = std::sqrt(best);
    float h = 0.0f, v = 0.0f;
    // Guns sit off the robot's middle and fire along its facing: to hit, the robot faces along
    // the line from its gun to the target.
    const Vec3 muzzle = muzzle_of(me);
    const Vec3 to = flat(nearest.position() - (muzzle == Vec3(kNoMuzzle) ? at : muzzle));
    // Close up, a nudge of the stick turns the robot to face a target that moved aside (its
    // guns fire straight ahead); farther away, or with a wall in the line of fire, the full
    // stick walks it there (sliding along the wall and round its corner).
    float push = dist > settings_.stand_off || !in_sight(world_, me, nearest) ? 1.0f
                 : facing_error_deg(me, to) > kAimTolerance_deg      ? kNudge
                                                                     : 0.0f;
    // Aimed, yet the shots meet something else first: walk on towards the target.
    if (push == 0.0f && !shots_reach(world_, me, nearest, dist)) push = 1.0f;
    Vec3 way = to;
    // Too close (a robot that stepped out of a vehicle onto an enemy, one that walked into it):
    // the gun's muzzle is at or past the target, or inside it, and no shot can hit. Step back.
    // Away from every enemy that near, not only the nearest: in a crowd, backing off one walks
    // into the next.
    if (dist < kTooClose) {
        Vec3 away(0.0f);
        for (const SceneObject& e : live) {
            const Vec3 off = at - e.position();
            const float d = std::sqrt(off.x * off.x + off.z * off.z);
            if (d < kTooClose) away += flat(off) * (kTooClose - d);
        }
        way = flat(away);
        if (way == Vec3(0.0f)) way = -flat(me.forward());
        push = 1.0f;
    }
    if (push > 0.0f) {
        Vec3 forward = flat(view.forward()), right = flat(view.right());
        if (forward == Vec3(0.0f) || right == Vec3(0.0f)) forward = {0, 0, 1}, right = {1, 0, 0};
        h = way.x * right.x + way.z * right.z;
        v = way.x * forward.x + way.z * forward.z;
        const float m = std::max(std::fabs(h), std::fabs(v));
        if (m > 1e-6f) h *= push / m, v *= push / m;  // full stick, as a thumb pushes it
    }
    const bool in_range = dist <= settings_.fire_range;
    control(h, v, in_range);
    if (in_range) fire_missile(world_.clock().time());
}

void AutoplayBot::control(float h, float v, bool fire) {
    if (fingers_) {
        fingers_->stick(h, v);
        fingers_->hold_fire(fire);
        return;
    }
    Input& in = world_.service<Input>();
    in.set_axis("Horizontal", h);
    in.set_axis("Vertical", v);
    if (fire != holding_fire_) in.set_button("Fire1", fire);
    holding_fire_ = fire;
}

SceneObject AutoplayBot::body() const {
    const MyGameManager* gm = MyGameManager::Instance.get();
    if (!gm) return player();
    SceneObject b;
    switch (MyGameManager::CurPlayerType) {
        case 1:
            if (gm->gameMode < 2 || gm->gameMode > 6) return player();
            if (const int slot = gm->gameMode - 2; slot < static_cast<int>(gm->TrasformerPlayers.size()))
                b = gm->TrasformerPlayers[slot];
            break;
        case 2: b = gm->CarRunning; break;
        case 3: b = gm->CarFlying; break;
        default: break;
    }
    return b && b.active_in_hierarchy() ? b : SceneObject{};
}

BotForm AutoplayBot::form() const {
    const MyGameManager* gm = MyGameManager::Instance.get();
    if (!gm) return BotForm::Robot;
    if (!body()) return BotForm::Converting;
    const int mode = gm->gameMode;
    switch (MyGameManager::CurPlayerType) {
        case 2: return mode == 5 ? BotForm::Lion : mode == 6 ? BotForm::Ship : BotForm::Car;
        case 3: return mode == 5 ? BotForm::FlyingLion : BotForm::FlyingCar;
        default: return BotForm::Robot;
    }
}

std::string AutoplayBot::form_shares() const {
    double total = 0.0;
    for (double s : form_s_) total += s;
    std::string out;
    for (int i = 0; i < kBotForms; ++i) {
        if (form_s_[i] <= 0.0) continue;
        char part[64];
        std::snprintf(part, sizeof part, "%s%s %.0f%%", out.empty() ? "" : ", ",
                      bot_form_name(static_cast<BotForm>(i)), 100.0 * form_s_[i] / total);
        out += part;
    }
    return out.empty() ? "none" : out;
}

void AutoplayBot::watch_forms(double now_s) {
    const BotForm f = form();
    // Before the level hands over the robot (the intro) nothing is played yet.
    if (f != BotForm::Converting) seen_form_ = true;
    if (!seen_form_) return;
    const int i = static_cast<int>(f);
    if (last_watch_s_ >= 0.0 && now_s > last_watch_s_) form_s_[i] += now_s - last_watch_s_;
    last_watch_s_ = now_s;
    const SceneObject b = body();
    if (!b) return;
    const Vec3 at = b.position();
    form_top_[i] = std::max(form_top_[i], at.y);
    // A new body (a form switch) starts where it appears.
    if (b == last_body_) form_travel_[i] += glm::length(flat(at - last_body_at_));
    last_body_ = b;
    last_body_at_ = at;
}

void AutoplayBot::next_leg(Trip t, double now_s) {
    trip_ = t;
    leg_start_s_ = now_s;
}

bool AutoplayBot::tap_op(std::string_view op) {
    if (fingers_) {
        const auto* b = fingers_->button(&Button::on_click, op);
        return b && fingers_->tap(*b);
    }
    for (Button* b : world_.find_all<Button>(true))
        if (b->pressable() && calls(*b, op)) return b->press();
    return false;
}

void AutoplayBot::hold_key(std::string_view key, bool held) {
    if (!held) {
        if (held_key_ != key) return;
        held_key_.clear();
        if (fingers_)
            fingers_->hold_key(key, false);
        else
            world_.service<Input>().set_key(key, false);
        return;
    }
    if (held_key_ == key) return;
    if (!held_key_.empty()) hold_key(std::string(held_key_), false);  // one key at a time
    if (fingers_) {
        if (!fingers_->hold_key(key, true)) return;  // not on screen: a phone player has no such key
    } else {
        world_.service<Input>().set_key(key, true);
    }
    held_key_ = std::string(key);
}

void AutoplayBot::set_throttle(float t) {
    const MyGameManager* gm = MyGameManager::Instance.get();
    const SceneObject fly = gm ? gm->CarFlying : SceneObject{};
    const CarController* car = fly ? fly.get_component<CarController>() : nullptr;
    if (!car || !car->slider) return;
    if (fingers_) {
        fingers_->slide(car->slider->object(), t);
        return;
    }
    Slider& s = *car->slider;
    s.set_value_from_user(s.min_value + t * (s.max_value - s.min_value));
}

void AutoplayBot::steer(const SceneObject& me, const SceneObject& target, float v) {
    if (!me || !target) {
        control(0.0f, 0.0f, false);
        return;
    }
    const Vec3 to = flat(target.position() - me.position());
    const float side = glm::dot(to, flat(me.right()));
    const bool behind = glm::dot(to, flat(me.forward())) < 0.0f;
    // Vehicles and ground creatures turn on the stick's x: a full turn while the target is
    // behind, easing off as it comes round ahead.
    const float h = behind ? (side < 0.0f ? -1.0f : 1.0f) : std::clamp(side * 3.0f, -1.0f, 1.0f);
    control(h, v, false);
}

bool AutoplayBot::take_trip(const std::vector<SceneObject>& live, double now_s) {
    // Long enough in each form to be seen using it; short enough to leave the robot the time
    // the level's countdown asks for.
    constexpr double kDrive_s = 3.0, kFly_s = 6.0, kCreature_s = 8.0, kClimb_s = 3.0;
    constexpr double kConvertTimeout_s = 6.0, kLandTimeout_s = 4.0, kCreatureFire_s = 0.5;
    // Forms stop this far from the target: the robot that steps out must not land on top of it.
    constexpr float kFormStandOff = 40.0f;
    MyGameManager* gm = MyGameManager::Instance.get();
    const int mode = gm ? gm->gameMode : 0;
    if (trip_ == Trip::Done || mode < 3 || mode > 6) return false;
    const double leg = now_s - leg_start_s_;
    const int type = MyGameManager::CurPlayerType;
    const SceneObject me = body();
    SceneObject target;
    float best = 0.0f;
    if (me)
        for (const SceneObject& e : live) {
            const Vec3 d = e.position() - me.position();
            const float dist2 = d.x * d.x + d.z * d.z;
            if (!target || dist2 < best) target = e, best = dist2;
        }
    target_ = target;
    const float dist = std::sqrt(best);
    // Out of the trip for good: the robot's play takes over from here, whatever form this is.
    auto give_up = [&] {
        if (!held_key_.empty()) hold_key(std::string(held_key_), false);
        next_leg(Trip::Done, now_s);
        return false;
    };
    const bool car = mode <= 4;
    switch (trip_) {
        case Trip::NotStarted:
            if (type != 1 || !me) return false;  // the level has not handed over the robot yet
            if (car)
                hold_key("E", true);
            else if (!tap_op(mode == 5 ? "BtnRobotToLion" : "BtnRobotToShip"))
                return give_up();
            if (car && held_key_ != "E") return give_up();
            next_leg(Trip::ToForm, now_s);
            control(0.0f, 0.0f, false);
            return true;
        case Trip::ToForm:
            hold_key("E", false);  // a tap: the key went down on the frame before
            control(0.0f, 0.0f, false);
            if (type == 2 && me)
                next_leg(Trip::InForm, now_s);
            else if (leg > kConvertTimeout_s)
                return give_up();
            return true;
        case Trip::InForm:
            if (!me) return give_up();
            steer(me, target, dist > kFormStandOff ? 1.0f : 0.0f);
            if (mode == 6) hold_key("U", leg < kClimb_s);
            if (mode == 5 && target && dist <= settings_.fire_range &&
                now_s - last_fire_tap_s_ >= kCreatureFire_s && tap_op("GorillaFires"))
                last_fire_tap_s_ = now_s;
            if (leg < (car ? kDrive_s : kCreature_s)) return true;
            if (car) {
                throttle_set_ = false;
                if (tap_op("CarToFlyCar")) {
                    next_leg(Trip::TakeOff, now_s);
                    return true;
                }
                next_leg(Trip::Driving, now_s);
                return true;
            }
            if (!held_key_.empty()) hold_key(std::string(held_key_), false);
            // One button takes the lion and the ship back.
            if (!tap_op("BtnLionToRobot")) return give_up();
            next_leg(Trip::Back, now_s);
            return true;
        case Trip::TakeOff:
            control(0.0f, 0.0f, false);
            if (type == 3 && me)
                next_leg(Trip::Flying, now_s);
            else if (leg > kLandTimeout_s)
                return give_up();
            return true;
        case Trip::Flying:
            if (!me) return give_up();
            // The slider takes its start value on the car's first frame: set it after that.
            if (!throttle_set_ && leg > 0.25) {
                set_throttle(0.6f);
                throttle_set_ = true;
            }
            steer(me, target, 0.0f);  // a centred stick y levels the nose after the take-off
            if (leg >= kFly_s) next_leg(Trip::Landing, now_s);
            return true;
        case Trip::Landing:
            control(0.0f, 0.0f, false);
            hold_key("T", true);
            if (type == 2 && me) {
                hold_key("T", false);
                next_leg(Trip::Driving, now_s);
            } else if (leg > kLandTimeout_s) {
                return give_up();
            }
            return true;
        case Trip::Driving:
            if (!me) return give_up();
            steer(me, target, dist > kFormStandOff ? 1.0f : 0.0f);
            if (leg < kDrive_s) return true;
            if (!tap_op("btnCarToTransformer")) return give_up();
            next_leg(Trip::Back, now_s);
            return true;
        case Trip::Back:
            control(0.0f, 0.0f, false);
            if (type == 1 && me) return give_up();  // home: the robot plays on
            if (leg > kConvertTimeout_s) return give_up();
            return true;
        case Trip::Done: break;
    }
    return false;
}

}  // namespace app

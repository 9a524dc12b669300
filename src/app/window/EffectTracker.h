#pragma once
// The window's effects, read from what the game already shows: a shot appearing is a muzzle
// flash, a shot in flight a glowing streak (a missile also leaves smoke), a shot ending early
// struck something (sparks, or an explosion for a missile), a blast object appearing is an
// explosion (flash, fireball, smoke and debris thrown out), pickups glow, a conversion rig
// shows a swirl of light, and a drop in the player's health flashes the HUD red. Nothing is
// written back to the game; the effects run on game time, so they freeze with a paused game.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace platform {
class World;
class Projectile;
}  // namespace platform

namespace frontend {

struct SceneFrame;

class EffectTracker {
public:
    /// Each shot seen in this frame's walk of the world.
    void saw_projectile(const platform::Projectile& p);
    /// A blast object (radius in metres) seen this frame.
    void saw_blast(platform::SceneObject o, float radius);
    /// A pickup seen this frame, glowing in `colour`.
    void saw_pickup(platform::SceneObject o, platform::Vec4 colour);
    /// A conversion rig playing its effects.
    void saw_conversion(platform::SceneObject o);

    /// After the walk: starts the effects of what appeared or ended, and adds every live effect
    /// to `out` (billboards, streaks, debris parts, the hit flash).
    void update(platform::World& world, SceneFrame& out);

    size_t live_particles() const { return sparks_.size(); }

private:
    struct Shot {
        platform::Vec3 position, direction;
        float age = 0.0f, lifetime = 0.0f;
        bool missile = false;
        uint64_t seen = 0;
        platform::Vec3 last_smoke{0.0f};
    };
    struct Spark {
        platform::Vec3 position, velocity;
        double born = 0.0;
        float life = 0.5f;
        float size0 = 0.3f, size1 = 0.1f;
        platform::Vec4 colour0{1.0f}, colour1{1.0f, 1.0f, 1.0f, 0.0f};
        float gravity = 0.0f;
        float drag = 0.0f;
        bool additive = true;
    };
    struct Debris {
        platform::Vec3 position, velocity, axis;
        double born = 0.0;
        float life = 1.5f, size = 0.3f, spin = 6.0f;
        platform::Vec4 colour;
    };
    struct Seen {
        uint64_t seen = 0;
        double since = 0.0;
    };

    float random01();
    platform::Vec3 random_dir();
    void muzzle_flash(const platform::Vec3& at, const platform::Vec3& dir);
    void sparks(const platform::Vec3& at, int count, const platform::Vec4& colour);
    void explosion(const platform::Vec3& at, float size);

    double now_ = 0.0;
    double since_load_ = 0.0;
    uint64_t frame_ = 0;
    uint32_t rng_ = 0x9e3779b9u;
    std::unordered_map<uint64_t, Shot> shots_;
    std::unordered_map<uint64_t, Seen> blasts_, conversions_;
    struct Glow {
        platform::Vec3 position;
        platform::Vec4 colour;
    };
    std::vector<Glow> pickups_;
    std::vector<std::pair<platform::Vec3, double>> rigs_;  // position, shown since
    std::vector<Spark> sparks_;
    std::vector<Debris> debris_;
    int last_health_ = -1;
    double flash_until_ = -1.0;
};

}  // namespace frontend

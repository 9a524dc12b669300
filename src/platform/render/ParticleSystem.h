#pragma once
// ParticleSystem: emits simple billboard particles from its object, in world space. Game code
// plays and stops it; hiding the object clears it. Particles move in game time (they stand
// still while the game is frozen). Its random draws come from a generator of its own, so
// particles never change the game's random sequence.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace platform {

template <typename T>
class Type;

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age_s = 0.0f;
    float lifetime_s = 1.0f;
    float size = 0.5f;
    Vec4 color{1.0f};
};

class ParticleSystem : public Behaviour {
public:
    static constexpr int kMaxParticlesLimit = 10000;

    float duration = 5.0f;         // seconds of emission when not looping
    bool looping = true;
    bool play_on_awake = true;
    float emission_rate = 10.0f;   // particles per second
    int burst = 0;                 // particles emitted at once when play starts
    float lifetime = 1.0f;         // seconds
    float start_speed = 2.0f;      // units per second, along the object's up within `spread`
    float spread = 25.0f;          // degrees off the object's up
    float start_size = 0.5f;       // units
    Vec4 start_color{1.0f, 0.8f, 0.3f, 1.0f};
    float gravity_modifier = 0.0f; // times 9.81 units per second squared, downwards
    int max_particles = 200;

    /// Starts emitting from the beginning (the burst, then the rate).
    void play();
    /// Stops emitting; live particles fade out over what is left of their life.
    void stop();
    /// Removes every live particle (emission goes on if playing).
    void clear();
    /// Emitting now.
    bool is_playing() const { return playing_; }
    /// Live particles, in world space.
    const std::vector<Particle>& particles() const { return particles_; }
    /// What a particle is drawn with at its age: its colour fading out towards its end.
    static Vec4 drawn_color(const Particle& p);

    void on_enable() override;
    void on_disable() override;
    void on_update() override;

    static void describe(Type<ParticleSystem>& t);

private:
    void emit(int count);
    int cap() const;

    std::vector<Particle> particles_;
    bool playing_ = false;
    float played_s_ = 0.0f;
    float emit_debt_ = 0.0f;
    Random random_{0x5eed};
};

}  // namespace platform

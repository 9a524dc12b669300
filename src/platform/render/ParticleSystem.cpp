/*
 * Simulates particles on the CPU and keeps them in a list that others read for drawing. Enabling
 * joins the Render service, seeds the generator and may start play; each update then ages, moves
 * and removes live particles before emitting new ones. Both the burst and the steady rate go
 * through emit, which enforces the particle cap. Stopping ends emission only, while disabling also
 * empties the list.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

namespace platform {

MS_REGISTER_TYPE(ParticleSystem);

void ParticleSystem::describe(Type<ParticleSystem>& t) {
    t.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("play_on_awake", &ParticleSystem::play_on_awake)
        .field("emission_rate", &ParticleSystem::emission_rate)
        .field("burst", &ParticleSystem::burst)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("start_speed", &ParticleSystem::start_speed)
        .field("spread", &ParticleSystem::spread)
        .field("start_size", &ParticleSystem::start_size)
        .field("start_color", &ParticleSystem::start_color)
        .field("gravity_modifier", &ParticleSystem::gravity_modifier)
        .field("max_particles", &ParticleSystem::max_particles)
        .op("Play", &ParticleSystem::play)
        .op("Stop", &ParticleSystem::stop)
        .op("Clear", &ParticleSystem::clear);
}

int ParticleSystem::cap() const { return std::clamp(max_particles, 0, kMaxParticlesLimit); }

// Restarts the timing but keeps particles already alive. On a disabled system it only marks it as
// playing, and the burst is skipped.
void ParticleSystem::play() {
    playing_ = true;
    played_s_ = 0.0f;
    emit_debt_ = 0.0f;
    if (is_active_and_enabled()) emit(std::max(0, burst));
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::clear() { particles_.clear(); }

// Alpha falls linearly with age: at 0.25 s of a 1 s life it is 0.75 of the particle's own. A zero
// lifetime gives alpha 0 instead of a division by zero.
Vec4 ParticleSystem::drawn_color(const Particle& p) {
    const float left = p.lifetime_s > 0.0f ? 1.0f - p.age_s / p.lifetime_s : 0.0f;
    return {p.color.x, p.color.y, p.color.z, p.color.w * std::clamp(left, 0.0f, 1.0f)};
}

void ParticleSystem::on_enable() {
    world().service<Render>().add(this);
    // A fixed seed per system: the same scene plays the same particles every run.
    random_.set_seed(0x5eed ^ (uint64_t(id().index) << 20) ^ id().generation);
    // Must follow the seeding, since the burst in play already draws random numbers.
    if (play_on_awake) play();
}

void ParticleSystem::on_disable() {
    world().service<Render>().remove(this);
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::emit(int count) {
    // Goes negative when max_particles is lowered below the live count; the check below then emits
    // nothing.
    const int room = cap() - static_cast<int>(particles_.size());
    count = std::min(count, room);
    // Written as a negated comparison so that a NaN lifetime is refused too.
    if (count <= 0 || !(lifetime > 0.0f)) return;
    const SceneObject o = object();
    const Vec3 origin = o.position();
    const Quat rot = o.rotation();
    const float spread_rad = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    for (int i = 0; i < count; ++i) {
        // A direction within the cone around the object's up.
        const float yaw = random_.range(0.0f, glm::two_pi<float>());
        // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's
        // surface instead of crowding its axis. Spread 0 gives tilt 0; spread 180 gives cosines
        // from 1 to -1, the whole sphere.
        const float tilt = std::acos(1.0f - random_.value() * (1.0f - std::cos(spread_rad)));
        const Vec3 local(std::sin(tilt) * std::cos(yaw), std::cos(tilt), std::sin(tilt) * std::sin(yaw));
        Particle p;
        p.position = origin;
        p.velocity = rot * local * std::max(0.0f, start_speed);
        p.lifetime_s = lifetime;
        p.size = std::max(0.0f, start_size);
        p.color = start_color;
        particles_.push_back(p);
    }
}

void ParticleSystem::on_update() {
    const float dt = world().clock().delta_time();
    if (dt <= 0.0f) return;
    // Age and move the live ones first, so a particle born this frame starts at the emitter.
    const Vec3 g(0.0f, -9.81f * gravity_modifier, 0.0f);
    for (Particle& p : particles_) {
        p.age_s += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age_s >= p.lifetime_s; });
    // Checked only after the ageing above, so particles of a stopped system still move and expire.
    if (!playing_) return;
    played_s_ += dt;
    // The frame that reaches the duration still emits its share below.
    if (!looping && played_s_ >= duration) playing_ = false;
    if (emission_rate > 0.0f && std::isfinite(emission_rate)) {
        emit_debt_ += emission_rate * dt;
        // A hair of slack, so 20 per second over fifteen 0.02 s frames is 6, not 5.
        const int n = static_cast<int>(emit_debt_ + 1e-4f);
        // Keeps the fraction for later frames: 10 per second at 0.02 s adds 0.2, so one particle
        // every fifth frame. Particles refused by the cap are not owed later.
        emit_debt_ -= static_cast<float>(n);
        emit(n);
    }
}

}  // namespace platform

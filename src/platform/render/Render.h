#pragma once
// The render service: the renderers, cameras, lights and particle systems that are shown now
// (each joins while enabled on an active object), the active camera and light. Headless it is
// only a registry; the window front end draws from it.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Service.h"

namespace platform {

class Camera;
class Light;
class ParticleSystem;
class Renderer;
class SpriteRenderer;

class Render : public Service {
public:
    /// The world's render lists (world.service<Render>()): empty until components are shown.
    explicit Render(World& world) : Service(world) {}

    /// Shown renderers, in the order they were shown.
    std::vector<Renderer*> renderers() const;
    /// Enabled cameras on active objects, in the order they were enabled.
    std::vector<Camera*> cameras() const;
    /// Enabled lights and particle systems on active objects, in the order they were enabled.
    std::vector<Light*> lights() const;
    std::vector<ParticleSystem*> particle_systems() const;
    /// Shown sprite renderers, in the order they were shown.
    std::vector<SpriteRenderer*> sprite_renderers() const;

    /// The highest-depth enabled camera on an active object; of equal depths the one enabled
    /// last. Null when there is none.
    Camera* active_camera() const;
    /// The first enabled light on an active object, or null.
    Light* active_light() const;

    /// A number above every one handed out before (cameras order equal depths by it).
    uint64_t next_enable_order() { return ++enable_counter_; }

private:
    // The components join as they are enabled and leave as they are disabled; nothing else may.
    friend class Renderer;
    friend class Camera;
    friend class Light;
    friend class ParticleSystem;
    friend class SpriteRenderer;
    /// Adding puts the component last, once (again: moved to the end); removing one that is not
    /// there is a no-op. Destroyed ones drop out of the lists by themselves.
    void add(Renderer* r);
    void remove(Renderer* r);
    void add(Camera* c);
    void remove(Camera* c);
    void add(Light* l);
    void remove(Light* l);
    void add(ParticleSystem* p);
    void remove(ParticleSystem* p);
    void add(SpriteRenderer* s);
    void remove(SpriteRenderer* s);

    std::vector<Handle<Renderer>> renderers_;
    std::vector<Handle<Camera>> cameras_;
    std::vector<Handle<Light>> lights_;
    std::vector<Handle<ParticleSystem>> particles_;
    std::vector<Handle<SpriteRenderer>> sprites_;
    uint64_t enable_counter_ = 0;
};

}  // namespace platform

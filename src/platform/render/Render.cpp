/*
 * Keeps one list of handles per kind of drawable component and picks the camera and light in use.
 * Components join and leave through add and remove; each query turns the handles into a fresh
 * vector of pointers, so list order carries through to callers and to the choice of light.
 */
#include "platform/render/Render.h"

#include "platform/core/HandleList.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

namespace platform {

namespace {

// Skips handles that no longer resolve, so a destroyed component never reaches a caller as null.
// The result is a snapshot of raw pointers: ask again rather than keep it.
template <typename T>
std::vector<T*> live(const std::vector<Handle<T>>& list) {
    std::vector<T*> out;
    out.reserve(list.size());
    for (const Handle<T>& h : list)
        if (T* t = h.get()) out.push_back(t);
    return out;
}

}  // namespace

std::vector<Renderer*> Render::renderers() const { return live(renderers_); }
std::vector<Camera*> Render::cameras() const { return live(cameras_); }
std::vector<Light*> Render::lights() const { return live(lights_); }
std::vector<ParticleSystem*> Render::particle_systems() const { return live(particles_); }
std::vector<SpriteRenderer*> Render::sprite_renderers() const { return live(sprites_); }

void Render::add(Renderer* r) { join_handle_list(renderers_, r); }
void Render::remove(Renderer* r) { leave_handle_list(renderers_, r); }
void Render::add(Camera* c) { join_handle_list(cameras_, c); }
void Render::remove(Camera* c) { leave_handle_list(cameras_, c); }
void Render::add(Light* l) { join_handle_list(lights_, l); }
void Render::remove(Light* l) { leave_handle_list(lights_, l); }
void Render::add(ParticleSystem* p) { join_handle_list(particles_, p); }
void Render::remove(ParticleSystem* p) { leave_handle_list(particles_, p); }
void Render::add(SpriteRenderer* s) { join_handle_list(sprites_, s); }
void Render::remove(SpriteRenderer* s) { leave_handle_list(sprites_, s); }

// Depth decides first, then the later enable order. With depths 0, 1, 1 and enable orders 3, 1, 2
// the third camera wins.
Camera* Render::active_camera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras()) {
        if (!c->is_active_and_enabled()) continue;
        if (!best || c->depth > best->depth ||
            (c->depth == best->depth && c->enable_order() > best->enable_order()))
            best = c;
    }
    return best;
}

// List order decides, so the light that joined earliest wins among the enabled ones.
Light* Render::active_light() const {
    for (Light* l : lights())
        if (l->is_active_and_enabled()) return l;
    return nullptr;
}

}  // namespace platform

/*
 * Slides the main texture of its object's Renderer, computing the offset from total game time
 * rather than adding frame steps, so uneven frames cause no drift.
 */
#include "player/Aniamtion.h"

#include "platform/core/World.h"

using namespace platform;

void Aniamtion::describe(Type<Aniamtion>& t) {
    t.field("scrollSpeedmove", &Aniamtion::scrollSpeedmove);
}

void Aniamtion::on_start() { meshrenderer = object().get_component<Renderer>(); }

void Aniamtion::on_update() {
    if (!meshrenderer) return;
    const float u = static_cast<float>(world().clock().time()) * scrollSpeedmove;
    meshrenderer->material().set_texture_offset("_MainTex", {u, 0.0f});
}

MS_REGISTER_TYPE(Aniamtion);

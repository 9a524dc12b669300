/*
 * Looks up the driving buttons once, a second after start, and from then on moves the texture of
 * the renderer while one is held. Until Find sets ison, on_update returns at once.
 */
#include "menus/TextureOfset.h"

#include "platform/core/World.h"

using namespace platform;

void TextureOfset::describe(Type<TextureOfset>& t) {
    t.field("scrollSpeed", &TextureOfset::scrollSpeed).op("Find", &TextureOfset::Find);
}

void TextureOfset::on_start() {
    ison = false;
    rend = object().get_component<Renderer>();
    invoke("Find", 1.0f);
}

namespace {
// Fills the caller's marker handle as well as returning its pedal; both are null when the scene
// has no such marker.
template <typename Marker>
Handle<VehiclePedal> pedal_of(World& w, Handle<Marker>& marker) {
    marker = w.find_first<Marker>();
    return marker ? marker->object().template get_component<VehiclePedal>() : nullptr;
}
}  // namespace

void TextureOfset::Find() {
    raceButton = pedal_of(world(), RaceButton);
    brakeButton = pedal_of(world(), BreakButton);
    leftButton = pedal_of(world(), LeftButton);
    rightButton = pedal_of(world(), RightButton);
    ison = true;
    cancel_invoke("Find");
}

void TextureOfset::on_update() {
    if (!ison || !rend) return;
    const auto held = [](const Handle<VehiclePedal>& p) { return p && p->is_pressed(); };
    const float t = static_cast<float>(world().clock().time_since_level_load());
    // Forward wins over a held brake. The offset comes from level time: at 4 s and speed 0.5 it is
    // 2, or -2 for the brake.
    if (held(raceButton) || held(leftButton) || held(rightButton))
        rend->material().set_texture_offset("_MainTex", Vec2(t * scrollSpeed, 0.0f));
    else if (held(brakeButton))
        rend->material().set_texture_offset("_MainTex", Vec2(-t * scrollSpeed, 0.0f));
}

MS_REGISTER_TYPE(TextureOfset);

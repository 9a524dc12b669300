/*
 * Turns pointer presses, drags and lifts into calls on the control components of the 2D layer. A
 * press is hit-tested once and stored as a capture under the pointer's id; later moves and the
 * lift act on that captured control, whatever lies under the pointer by then. The capture map is
 * the state shared by the methods, and a lift or a release of all pointers empties it.
 */
#include "app/window/PointerRouter.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/input/TouchButton.h"
#include "platform/vehicle/VehiclePedal.h"
#include "platform/input/TouchJoystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Slider.h"

namespace frontend {

namespace {

// Measures from the rect's centre in units of half its width and flips y, since screen y grows
// downwards. With a 200 x 200 rect at (100, 400), a pointer at (250, 450) gives (0.5, 0.5).
// Nothing is clamped here.
void move_stick(platform::TouchJoystick& j, const Rect& r, float x, float y) {
    const float radius = std::max(1.0f, r.width * 0.5f);
    j.set_stick({(x - (r.x + r.width * 0.5f)) / radius, -(y - (r.y + r.height * 0.5f)) / radius});
}

// Maps x linearly to the slider's range and clamps at the ends: 50 pixels into a 200 pixel track
// is t = 0.25, so a range of 0 to 10 gives 2.5.
void move_slider(platform::Slider& s, const Rect& r, float x) {
    const float t = std::clamp((x - r.x) / std::max(1.0f, r.width), 0.0f, 1.0f);
    s.set_value_from_user(s.min_value + t * (s.max_value - s.min_value));
}

// Ends a pointer's hold on its control; no click.
void let_go(platform::SceneObject o) {
    if (auto* b = o.get_component<platform::Button>()) b->pointer_up();
    if (auto* b = o.get_component<platform::TouchButton>()) b->release();
    if (auto* p = o.get_component<platform::VehiclePedal>()) p->release();
    if (auto* j = o.get_component<platform::TouchJoystick>()) j->release_stick();
}

}  // namespace

bool PointerRouter::down(const UiFrame& frame, int64_t id, float x, float y) {
    if (captures_.count(id)) return true;  // one press per pointer
    const UiElement* hit = hit_test(frame, x, y);
    if (!hit) {
        // An empty object marks a press that belongs to the game; up() tells it from a modal
        // backdrop by this.
        captures_[id] = {UiKind::Backdrop, {}};
        return false;
    }
    captures_[id] = {hit->kind, hit->object};
    switch (hit->kind) {
        case UiKind::Button:
            if (auto* b = hit->object.get_component<platform::Button>()) b->pointer_down();
            break;
        case UiKind::Slider:
            if (auto* s = hit->object.get_component<platform::Slider>()) move_slider(*s, hit->rect, x);
            break;
        case UiKind::Joystick:
            if (auto* j = hit->object.get_component<platform::TouchJoystick>()) move_stick(*j, hit->rect, x, y);
            break;
        case UiKind::TouchButton:
            // Pedals share this kind, and a touch button on the same object goes first.
            if (auto* b = hit->object.get_component<platform::TouchButton>()) b->press();
            else if (auto* p = hit->object.get_component<platform::VehiclePedal>()) p->press();
            break;
        default: break;
    }
    return true;
}

void PointerRouter::move(const UiFrame& frame, int64_t id, float x, float y) {
    auto it = captures_.find(id);
    if (it == captures_.end()) return;
    const Capture& c = it->second;
    if (c.kind == UiKind::Button) {
        // Sliding off a held button lets go of it, as lifting would.
        const UiElement* hit = hit_test(frame, x, y);
        // The capture stays, so the lift still reaches up().
        if (!hit || hit->object != c.object)
            if (auto* b = c.object.get_component<platform::Button>()) b->pointer_up();
        return;
    }
    const UiElement* e = element_of(frame, c.object);
    if (!e) return;
    if (c.kind == UiKind::Slider) {
        if (auto* s = c.object.get_component<platform::Slider>()) move_slider(*s, e->rect, x);
    } else if (c.kind == UiKind::Joystick) {
        if (auto* j = c.object.get_component<platform::TouchJoystick>()) move_stick(*j, e->rect, x, y);
    }
}

bool PointerRouter::up(const UiFrame& frame, platform::World& world, int64_t id, float x, float y) {
    auto it = captures_.find(id);
    if (it == captures_.end()) return false;
    const Capture c = it->second;
    // Copied and erased before any action runs, so is_down() is already false inside the button's
    // handlers.
    captures_.erase(it);
    switch (c.kind) {
        case UiKind::Backdrop: return !c.object;
        case UiKind::Button: {
            auto* b = c.object.get_component<platform::Button>();
            if (!b) break;
            b->pointer_up();
            const UiElement* hit = hit_test(frame, x, y);
            if (hit && hit->object == c.object) b->press();  // a click; only if pressable
            break;
        }
        case UiKind::GuiButton:
            // The Gui gets the lift position and finds its own target.
            if (auto* gui = world.find_service<platform::Gui>()) gui->click_at(x, y);
            break;
        default: let_go(c.object); break;
    }
    return false;
}

void PointerRouter::release_all() {
    for (auto& [id, c] : captures_)
        if (c.object) let_go(c.object);
    captures_.clear();
}

bool PointerRouter::on_control(int64_t id) const {
    auto it = captures_.find(id);
    return it != captures_.end() && it->second.kind != UiKind::Backdrop;
}

}  // namespace frontend

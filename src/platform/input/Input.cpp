/*
 * Collects virtual keys, buttons and axes from several feeders and publishes one frozen state per
 * frame. At frame begin the sources are polled, axis values are built from what they set, the
 * touch controls are added on top, and then the key and button tables and the device keyboard are
 * latched. Setters therefore change only pending state, while the getters read the last latch.
 * Names are resolved on each call, and an unknown one is ignored or reads as nothing after a
 * single warning.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/HandleList.h"
#include "platform/core/World.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchJoystick.h"

namespace platform {

namespace {

constexpr const char* kKeyHint = "key names are as in docs/input.md (\"E\", \"LeftShift\", \"1\")";
constexpr const char* kButtonHint =
    "the virtual buttons are Fire1, Fire2, Fire3, Jump, Submit, Cancel";
constexpr const char* kAxisHint =
    "the virtual axes are Horizontal, Vertical, Mouse X, Mouse Y, Mouse ScrollWheel";

// Stick axes are bounded like a stick; mouse axes are motion deltas.
bool bounded(int axis) {
    // Relies on "Horizontal" and "Vertical" being entries 0 and 1 of axis_names(); a reordered
    // list would clamp the wrong axes.
    return axis <= 1;
}

}  // namespace

const std::vector<std::string>& Input::axis_names() {
    static const std::vector<std::string> names = {"Horizontal", "Vertical", "Mouse X", "Mouse Y",
                                                   "Mouse ScrollWheel"};
    return names;
}

int Input::axis_index(std::string_view name) {
    const auto& names = axis_names();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

// Each container is sized from its name list, so a non-negative lookup result is a valid index.
// The touch vectors must match the tables in length, because ControlTable::latch() reads them with
// the table's own indexes.
Input::Input(World& world)
    : Service(world),
      keys_(InputNames::keys().size()),
      buttons_(InputNames::buttons().size()),
      axes_(axis_names().size()),
      touch_keys_(InputNames::keys().size()),
      touch_buttons_held_(InputNames::buttons().size()) {}

Input::~Input() = default;

// Used by getters and setters alike. Callers must test for a negative result, since the tables do
// not check their index. The same holds for button() and axis() below.
int Input::key(std::string_view name) const {
    const int i = InputNames::key_index(name);
    if (i < 0) warnings_.warn("key", name, kKeyHint);
    return i;
}

int Input::button(std::string_view name) const {
    const int i = InputNames::button_index(name);
    if (i < 0) warnings_.warn("button", name, kButtonHint);
    return i;
}

int Input::axis(std::string_view name) const {
    const int i = axis_index(name);
    if (i < 0) warnings_.warn("axis", name, kAxisHint);
    return i;
}

float Input::get_axis(std::string_view name) const {
    const int i = axis(name);
    return i < 0 ? 0.0f : axes_[i].value;
}

bool Input::get_button(std::string_view name) const {
    const int i = button(name);
    return i >= 0 && buttons_.held(i);
}
bool Input::get_button_down(std::string_view name) const {
    const int i = button(name);
    return i >= 0 && buttons_.down(i);
}
bool Input::get_button_up(std::string_view name) const {
    const int i = button(name);
    return i >= 0 && buttons_.up(i);
}
bool Input::get_key(std::string_view name) const {
    const int i = key(name);
    return i >= 0 && keys_.held(i);
}
bool Input::get_key_down(std::string_view name) const {
    const int i = key(name);
    return i >= 0 && keys_.down(i);
}
bool Input::get_key_up(std::string_view name) const {
    const int i = key(name);
    return i >= 0 && keys_.up(i);
}

float Input::get_layer_axis(std::string_view layer, std::string_view name) const {
    const int a = axis(name);
    if (a < 0) return 0.0f;
    // latch_touch() merges joysticks that share a layer and an axis into one entry, so the first
    // match is already the full sum. An unknown layer reads 0 without a warning.
    for (const LayerAxis& la : layer_axes_)
        if (la.axis == a && la.layer == layer) return la.value;
    return 0.0f;
}

void Input::set_key(std::string_view name, bool held) {
    const int i = key(name);
    if (i >= 0) keys_.set_source(i, held);
}
void Input::tap_key(std::string_view name) {
    const int i = key(name);
    if (i >= 0) keys_.tap(i);
}
void Input::set_button(std::string_view name, bool held) {
    const int i = button(name);
    if (i >= 0) buttons_.set_source(i, held);
}
void Input::tap_button(std::string_view name) {
    const int i = button(name);
    if (i >= 0) buttons_.tap(i);
}

void Input::set_axis(std::string_view name, float value) {
    const int i = axis(name);
    if (i < 0) return;
    if (!std::isfinite(value)) value = 0.0f;
    // Setting "Horizontal" to 3 stores 1, while "Mouse X" keeps 3.
    axes_[i].source = bounded(i) ? std::clamp(value, -1.0f, 1.0f) : value;
}

void Input::add_axis_delta(std::string_view name, float delta) {
    const int i = axis(name);
    // Deltas add up until the next latch: 2 and then 3 read as 5. A NaN or infinity is dropped, as
    // it would swamp the whole sum.
    if (i >= 0 && std::isfinite(delta)) axes_[i].delta += delta;
}

// Latched values stay as they are, so this frame's queries do not change; releases show at the
// next frame begin. Touch controls are not touched here, as they are sampled afresh on every
// latch.
void Input::release_all() {
    keys_.release_all();
    buttons_.release_all();
    for (Axis& a : axes_) a.source = a.delta = 0.0f;
    device_.release_all();
}

void Input::remove_source(const InputSource& source) {
    // Erasing from sources_ during the poll loop would invalidate its iterators, and a source
    // removing itself would be destroyed while its own poll() runs.
    assert(!polling_ && "a source must not be removed while the sources are polled");
    // The match is by address, not by content; erasing the unique_ptr destroys the source, so
    // references from add_source() dangle afterwards.
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                  [&](const auto& s) { return s.get() == &source; }),
                   sources_.end());
}

void Input::add_joystick(TouchJoystick* joystick) { join_handle_list(joysticks_, joystick); }
void Input::remove_joystick(TouchJoystick* joystick) { leave_handle_list(joysticks_, joystick); }

void Input::add_touch_button(TouchButton* button) { join_handle_list(touch_buttons_, button); }
void Input::remove_touch_button(TouchButton* button) {
    leave_handle_list(touch_buttons_, button);
}

// Adds joystick output onto axes_[].value, so the caller must have reset those values for this
// frame first, and must clamp them afterwards.
void Input::latch_touch(std::vector<LayerAxis>& layer_axes) {
    // The flags are rebuilt from nothing on every latch, so a button that has left the list or
    // gone away lets go without any release call.
    std::fill(touch_keys_.begin(), touch_keys_.end(), 0);
    std::fill(touch_buttons_held_.begin(), touch_buttons_held_.end(), 0);
    for (const Handle<TouchButton>& h : touch_buttons_) {
        TouchButton* b = h.get();
        if (!b) continue;
        if (!b->sample()) continue;
        // One touch button can drive a key and a virtual button at once; a negative index skips
        // that half.
        if (b->key_index() >= 0) touch_keys_[b->key_index()] = 1;
        if (b->button_index() >= 0) touch_buttons_held_[b->button_index()] = 1;
    }

    layer_axes.clear();
    auto add = [&](const std::string& layer, int axis, float v) {
        if (axis < 0) return;
        // Feeds two results from one output: the global axis, which sums over all layers, and the
        // per-layer entry read by get_layer_axis().
        axes_[axis].value += v;
        for (LayerAxis& la : layer_axes)
            if (la.axis == axis && la.layer == layer) {
                la.value += v;
                return;
            }
        layer_axes.push_back({layer, axis, v});
    };
    for (const Handle<TouchJoystick>& h : joysticks_) {
        TouchJoystick* j = h.get();
        if (!j) continue;
        const Vec2 v = j->output();
        add(j->layer, j->horizontal_index(), v.x);
        add(j->layer, j->vertical_index(), v.y);
    }
    // Clamping waits until all joysticks are summed, so their order does not matter: 0.7, 0.6 and
    // -0.5 give 0.8, whereas clamping after each step would give 0.5.
    for (LayerAxis& la : layer_axes)
        if (bounded(la.axis)) la.value = std::clamp(la.value, -1.0f, 1.0f);
}

void Input::on_frame_begin() {
    // Only arms the assert in remove_source().
    polling_ = true;
    for (auto& source : sources_) source->poll(*this);
    polling_ = false;

    for (Axis& a : axes_) {
        // The source part persists until it is set again, while the delta is used up by this one
        // frame. This has to follow the poll, or what the sources set would arrive a frame late.
        a.value = a.source + a.delta;
        a.delta = 0.0f;
    }
    latch_touch(layer_axes_);
    // Bounds the total over source, delta and joysticks: a source at 1 plus a joystick at 0.5
    // reads 1. Mouse axes pass through unbounded.
    for (size_t i = 0; i < axes_.size(); ++i)
        if (bounded(static_cast<int>(i))) axes_[i].value = std::clamp(axes_[i].value, -1.0f, 1.0f);

    // Comes after latch_touch(), which fills the two vectors passed here. A key held by both a
    // source and a touch button goes up only when both have let go.
    keys_.latch(&touch_keys_);
    buttons_.latch(&touch_buttons_held_);
    device_.latch();
}

Input& input() {
    // The reference belongs to the current world, so fetch it again instead of keeping it across
    // worlds.
    World* w = World::current();
    assert(w && "input() needs a live world");
    return w->service<Input>();
}

DeviceKeyboard& device_keyboard() {
    return input().device();
}

}  // namespace platform

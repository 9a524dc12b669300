/*
 * Keeps the hardware key states in a ControlTable and derives two axes from them once per frame.
 * Setters look a name up and change pending state, latch() freezes keys and axes, and the getters
 * read only the frozen values. With an unknown name a setter does nothing and a getter returns
 * false or 0.
 */
#include "platform/input/DeviceKeyboard.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr const char* kKeyHint = "key names are as in docs/input.md (\"LeftShift\", \"U\", \"1\")";
constexpr const char* kAxisHint = "the device axes are \"Horizontal\" and \"Vertical\"";
}  // namespace

DeviceKeyboard::DeviceKeyboard() : keys_(InputNames::keys().size()) {}

int DeviceKeyboard::key(std::string_view name, const char* hint) const {
    const int i = InputNames::key_index(name);
    if (i < 0) warnings_.warn("device key", name, hint);
    return i;
}

// The result indexes both analogue_ and latched_, so 0 and 1 must keep their meaning there;
// callers test for -1 before indexing.
int DeviceKeyboard::axis(std::string_view name) const {
    if (name == "Horizontal") return 0;
    if (name == "Vertical") return 1;
    warnings_.warn("device axis", name, kAxisHint);
    return -1;
}

bool DeviceKeyboard::get_key(std::string_view name) const {
    const int i = key(name, kKeyHint);
    return i >= 0 && keys_.held(i);
}

bool DeviceKeyboard::get_key_down(std::string_view name) const {
    const int i = key(name, kKeyHint);
    return i >= 0 && keys_.down(i);
}

bool DeviceKeyboard::get_key_up(std::string_view name) const {
    const int i = key(name, kKeyHint);
    return i >= 0 && keys_.up(i);
}

float DeviceKeyboard::get_axis_raw(std::string_view name) const {
    const int a = axis(name);
    return a < 0 ? 0.0f : latched_[a];
}

void DeviceKeyboard::set_key(std::string_view name, bool held) {
    const int i = key(name, kKeyHint);
    if (i >= 0) keys_.set_source(i, held);
}

void DeviceKeyboard::tap_key(std::string_view name) {
    const int i = key(name, kKeyHint);
    if (i >= 0) keys_.tap(i);
}

void DeviceKeyboard::set_axis(std::string_view name, float value) {
    const int a = axis(name);
    if (a < 0) return;
    // Clamping would not bound a NaN, which would then spoil the axis sum on every latch until
    // replaced; infinities become 0 as well, not 1 or -1.
    analogue_[a] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void DeviceKeyboard::release_all() {
    keys_.release_all();
    analogue_[0] = analogue_[1] = 0.0f;
}

void DeviceKeyboard::latch() {
    // Must come first: the axes below are built from keys_.held(), so they would otherwise lag one
    // frame behind the keys.
    keys_.latch(nullptr);
    auto held = [this](const char* k) {
        // The index is used unchecked, so each name passed here must stay in InputNames::keys().
        return keys_.held(InputNames::key_index(k)) ? 1.0f : 0.0f;
    };
    // Taking the maximum makes RightArrow and D together count as one press, not two.
    const float right = std::max(held("RightArrow"), held("D"));
    const float left = std::max(held("LeftArrow"), held("A"));
    const float up = std::max(held("UpArrow"), held("W"));
    const float down = std::max(held("DownArrow"), held("S"));
    // Opposite keys cancel out, and a stick adds to the keys: D held with the stick at -0.5 gives
    // 0.5, while D with the stick at 0.5 gives 1.5, clamped to 1.
    latched_[0] = std::clamp(analogue_[0] + right - left, -1.0f, 1.0f);
    latched_[1] = std::clamp(analogue_[1] + up - down, -1.0f, 1.0f);
}

}  // namespace platform

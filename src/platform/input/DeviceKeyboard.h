#pragma once
// The device's own keyboard, for the few behaviours that read the hardware directly instead of
// the touch layer's virtual keys (a debug mover, the spaceship's U / M keys). Fed separately from
// the virtual keys: a window front end or a script sets it; the touch layer never does.
#include <string_view>

#include "platform/input/ControlTable.h"

namespace platform {

class DeviceKeyboard {
public:
    /// Every device key up and every axis at 0.
    DeviceKeyboard();

    /// The key is held this frame.
    bool get_key(std::string_view name) const;
    /// The key went down this frame (true for exactly one frame).
    bool get_key_down(std::string_view name) const;
    /// The key went up this frame (true for exactly one frame).
    bool get_key_up(std::string_view name) const;
    /// Raw device axis "Horizontal" or "Vertical": -1, 0 or 1 from the arrow keys and W/A/S/D,
    /// plus what set_axis gave (a gamepad stick), clamped to -1..1. Unknown axis: 0, one warning.
    float get_axis_raw(std::string_view name) const;

    /// Holds or lets go of a key; takes effect at the next frame begin. Unknown key: warning.
    void set_key(std::string_view name, bool held);
    /// The key goes down at the next frame begin and up the frame after.
    void tap_key(std::string_view name);
    /// Sets an analogue device axis ("Horizontal" / "Vertical"), clamped to -1..1.
    void set_axis(std::string_view name, float value);
    /// Lets go of every key and zeroes the analogue axes.
    void release_all();

    /// Engine: latches this frame's edges and axes (called by Input at frame begin).
    void latch();

private:
    int key(std::string_view name, const char* hint) const;
    int axis(std::string_view name) const;

    ControlTable keys_;
    float analogue_[2] = {0.0f, 0.0f};  // what set_axis gave
    float latched_[2] = {0.0f, 0.0f};   // this frame's raw axes
    mutable UnknownNameWarnings warnings_;
};

}  // namespace platform

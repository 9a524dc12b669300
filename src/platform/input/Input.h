#pragma once
// Virtual input: the axes, buttons and keys that game behaviours read, fed by the on-screen touch
// controls (joysticks, buttons), by scripts and by a window front end. Everything is latched at
// frame begin, so a key that went down is "down" for exactly one frame and every behaviour of
// that frame sees the same value. The device keyboard (hardware keys) is kept separately.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Service.h"
#include "platform/input/ControlTable.h"
#include "platform/input/DeviceKeyboard.h"
#include "platform/input/InputSource.h"

namespace platform {

class TouchButton;
class TouchJoystick;

class Input : public Service {
public:
    /// Axes: "Horizontal" and "Vertical" (-1..1, touch joysticks add in), "Mouse X", "Mouse Y",
    /// "Mouse ScrollWheel" (deltas of the frame, unbounded).
    static const std::vector<std::string>& axis_names();

    /// The world's input (world.service<Input>()): nothing held, no sources, no touch controls.
    explicit Input(World& world);
    ~Input() override;
    int order() const override { return -1000; }  // sampled before every other service
    void on_frame_begin() override;

    // Queries: the state latched at this frame's begin.
    /// The axis value; an unknown axis reads 0 and logs one warning.
    float get_axis(std::string_view name) const;
    /// Same as get_axis: virtual axes are not smoothed.
    float get_axis_raw(std::string_view name) const { return get_axis(name); }
    /// Button ("Fire1") held this frame; unknown: false and one warning.
    bool get_button(std::string_view name) const;
    /// Button went down this frame (exactly one frame).
    bool get_button_down(std::string_view name) const;
    /// Button went up this frame (exactly one frame).
    bool get_button_up(std::string_view name) const;
    /// Key ("E", "LeftShift", "1") held this frame; unknown: false and one warning.
    bool get_key(std::string_view name) const;
    /// Key went down this frame (exactly one frame).
    bool get_key_down(std::string_view name) const;
    /// Key went up this frame (exactly one frame).
    bool get_key_up(std::string_view name) const;
    /// What the attached, shown joysticks of one touch layer feed into an axis this frame ("" is
    /// the touch-control overlay, "rig" the second rig); 0 for a layer with no joystick shown.
    float get_layer_axis(std::string_view layer, std::string_view axis) const;

    /// The device's own keyboard, fed separately from the virtual keys.
    DeviceKeyboard& device() { return device_; }
    const DeviceKeyboard& device() const { return device_; }

    // Feeding, by sources and the front end; takes effect at the next frame begin.
    /// Holds or lets go of a virtual key; a press shorter than a frame still shows one frame.
    void set_key(std::string_view name, bool held);
    /// The key goes down at the next frame begin and up the frame after.
    void tap_key(std::string_view name);
    /// Holds or lets go of a virtual button.
    void set_button(std::string_view name, bool held);
    /// The button goes down at the next frame begin and up the frame after.
    void tap_button(std::string_view name);
    /// Sets a source's axis value (held until changed); "Horizontal"/"Vertical" clamp to -1..1.
    void set_axis(std::string_view name, float value);
    /// Adds to an axis for the next frame only (mouse motion, wheel); summed until latched.
    void add_axis_delta(std::string_view name, float delta);
    /// Lets go of every source key and button and zeroes the source axes (focus lost).
    void release_all();

    /// Adds a source that Input owns and polls every frame begin, in the order added.
    template <typename S, typename... Args>
    S& add_source(Args&&... args) {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *s;
        sources_.push_back(std::move(s));
        return ref;
    }
    /// Removes (and destroys) a source added with add_source; ignored when unknown. Not from a
    /// source's own poll.
    void remove_source(const InputSource& source);

    /// Index of an axis name, or -1.
    static int axis_index(std::string_view name);

private:
    // The touch layer's controls join while shown and leave when hidden; nothing else may.
    friend class TouchJoystick;
    friend class TouchButton;
    /// Adding puts the control last, once (again: moved to the end); removing one that is not
    /// there is a no-op.
    void add_joystick(TouchJoystick* joystick);
    void remove_joystick(TouchJoystick* joystick);
    void add_touch_button(TouchButton* button);
    void remove_touch_button(TouchButton* button);

    struct Axis {
        float source = 0.0f;  // set_axis
        float delta = 0.0f;   // add_axis_delta since the last latch
        float value = 0.0f;   // latched
    };
    struct LayerAxis {
        std::string layer;
        int axis;
        float value;
    };

    int key(std::string_view name) const;
    int button(std::string_view name) const;
    int axis(std::string_view name) const;
    void latch_touch(std::vector<LayerAxis>& layer_axes);

    ControlTable keys_;
    ControlTable buttons_;
    std::vector<Axis> axes_;
    std::vector<LayerAxis> layer_axes_;  // latched
    DeviceKeyboard device_;
    std::vector<std::unique_ptr<InputSource>> sources_;
    std::vector<Handle<TouchJoystick>> joysticks_;
    std::vector<Handle<TouchButton>> touch_buttons_;
    std::vector<char> touch_keys_;  // scratch: keys held by touch buttons this latch
    std::vector<char> touch_buttons_held_;
    mutable UnknownNameWarnings warnings_;
    bool polling_ = false;
};

/// The current world's input (game code's "Input").
Input& input();
/// The current world's device keyboard.
DeviceKeyboard& device_keyboard();

}  // namespace platform

#pragma once
// A timeline of input for tests and the headless runner: keys, buttons and device keys pressed,
// held and released, and axis values, each at a frame or at a time. "Press" means down this
// frame and up the next; "hold" stays down until a "release".
//
//   ScriptedInput s;
//   s.at_frame(2).hold_key("T").at_frame(5).release_key("T").at_time(1.0).press_key("E");
//   world.service<Input>().add_source<ScriptedInput>(std::move(s));
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputSource.h"

namespace platform {

class ScriptedInput : public InputSource {
public:
    /// Following entries apply at the begin of frame n (the first frame is 1).
    ScriptedInput& at_frame(int64_t frame);
    /// Following entries apply at the first frame whose game time has reached t seconds.
    ScriptedInput& at_time(double game_time_s);
    /// Following entries apply at the first frame whose real time has reached t seconds (game
    /// time stands still in a pause; real time does not, so a script can press "resume").
    ScriptedInput& at_real_time(double real_time_s);

    /// At the current mark: press = down for one frame (a tap), hold = down until released,
    /// release = up. Names are checked when they apply (an unknown one warns once).
    ScriptedInput& press_key(std::string name);
    ScriptedInput& hold_key(std::string name);
    ScriptedInput& release_key(std::string name);
    ScriptedInput& press_button(std::string name);
    ScriptedInput& hold_button(std::string name);
    ScriptedInput& release_button(std::string name);
    ScriptedInput& press_device_key(std::string name);
    ScriptedInput& hold_device_key(std::string name);
    ScriptedInput& release_device_key(std::string name);
    /// The axis keeps the value until set again.
    ScriptedInput& set_axis(std::string name, float value);
    ScriptedInput& set_device_axis(std::string name, float value);

    /// Reads a script: an array of entries such as {"frame": 3, "key": "E", "action": "press"},
    /// {"time": 1.5, "axis": "Horizontal", "value": 1} (format in docs/input.md). Returns none
    /// and sets `error` (naming the entry) when something is wrong; nothing is half-read.
    static std::optional<ScriptedInput> from_json(const nlohmann::json& entries,
                                                  std::string& error);

    /// Entries not applied yet.
    size_t pending() const { return pending_; }
    void poll(Input& input) override;

private:
    enum class When { Frame, GameTime, RealTime };
    enum class Target { Key, Button, DeviceKey, Axis, DeviceAxis };
    enum class Action { Press, Hold, Release, Set };
    struct Entry {
        When when;
        double at;
        Target target;
        Action action;
        std::string name;
        float value = 0.0f;
        bool done = false;
    };
    ScriptedInput& add(Target target, Action action, std::string name, float value = 0.0f);

    When when_ = When::Frame;
    double at_ = 1.0;
    std::vector<Entry> entries_;
    size_t pending_ = 0;
};

}  // namespace platform

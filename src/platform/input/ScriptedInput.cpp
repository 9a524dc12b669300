/*
 * Replays a list of timed input actions through Input's setters. A script is built either by
 * chained calls, where an at_ call sets the trigger for the entries added after it, or from JSON,
 * which is checked entry by entry and then goes through the same calls. On each poll, every entry
 * that has come due is applied once, in the order added. Since polling happens before the latch,
 * an action shows in that same frame.
 */
#include "platform/input/ScriptedInput.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/FieldCodec.h"
#include "platform/core/World.h"
#include "platform/input/ControlTable.h"
#include "platform/input/Input.h"

namespace platform {

// The trigger stays in force for later entries until another at_ call replaces it, so several
// actions can share one moment. at_ is a double for all three kinds; whole frame numbers stay
// exact in it up to 2^53.
ScriptedInput& ScriptedInput::at_frame(int64_t frame) {
    when_ = When::Frame;
    at_ = static_cast<double>(frame);
    return *this;
}

ScriptedInput& ScriptedInput::at_time(double game_time_s) {
    when_ = When::GameTime;
    at_ = game_time_s;
    return *this;
}

ScriptedInput& ScriptedInput::at_real_time(double real_time_s) {
    when_ = When::RealTime;
    at_ = real_time_s;
    return *this;
}

// Copies the current trigger into the entry, so later at_ calls do not move it. Entries are not
// sorted by time, and pending_ must stay equal to the number of entries not yet done.
ScriptedInput& ScriptedInput::add(Target target, Action action, std::string name, float value) {
    entries_.push_back({when_, at_, target, action, std::move(name), value});
    ++pending_;
    return *this;
}

// A press becomes a tap: down for one frame with no release entry needed. A hold lasts until a
// release entry for the same name, or until something else lets go of it.
ScriptedInput& ScriptedInput::press_key(std::string n) {
    return add(Target::Key, Action::Press, std::move(n));
}
ScriptedInput& ScriptedInput::hold_key(std::string n) {
    return add(Target::Key, Action::Hold, std::move(n));
}
ScriptedInput& ScriptedInput::release_key(std::string n) {
    return add(Target::Key, Action::Release, std::move(n));
}
ScriptedInput& ScriptedInput::press_button(std::string n) {
    return add(Target::Button, Action::Press, std::move(n));
}
ScriptedInput& ScriptedInput::hold_button(std::string n) {
    return add(Target::Button, Action::Hold, std::move(n));
}
ScriptedInput& ScriptedInput::release_button(std::string n) {
    return add(Target::Button, Action::Release, std::move(n));
}
ScriptedInput& ScriptedInput::press_device_key(std::string n) {
    return add(Target::DeviceKey, Action::Press, std::move(n));
}
ScriptedInput& ScriptedInput::hold_device_key(std::string n) {
    return add(Target::DeviceKey, Action::Hold, std::move(n));
}
ScriptedInput& ScriptedInput::release_device_key(std::string n) {
    return add(Target::DeviceKey, Action::Release, std::move(n));
}
ScriptedInput& ScriptedInput::set_axis(std::string n, float v) {
    return add(Target::Axis, Action::Set, std::move(n), v);
}
ScriptedInput& ScriptedInput::set_device_axis(std::string n, float v) {
    return add(Target::DeviceAxis, Action::Set, std::move(n), v);
}

void ScriptedInput::poll(Input& input) {
    // Once all entries have fired, a finished script costs no more than this test per frame.
    if (pending_ == 0) return;
    const Clock& clock = input.world().clock();
    // The whole list is scanned, because entries may be out of time order and may follow different
    // clocks.
    for (Entry& e : entries_) {
        if (e.done) continue;
        // Each entry is measured against the clock it was added for, so one script can mix frames,
        // game time and real time.
        const double now = e.when == When::Frame      ? static_cast<double>(clock.frame_count())
                           : e.when == When::GameTime ? clock.time()
                                                      : clock.real_time();
        // A tiny tolerance so that "at 0.1 s" is met by frames of 1/60 s summed in floats.
        if (now + 1e-6 < e.at) continue;
        // Marks the entry so that it fires once, however long its time stays in the past. If a
        // slow frame jumps over a hold at 0.2 s and its release at 0.4 s, both are applied in this
        // poll, and a key that was up still shows as down for one frame.
        e.done = true;
        --pending_;
        switch (e.target) {
            case Target::Key:
                // Only Hold and Release reach the else branch, so comparing with Hold yields true
                // for a hold and false for a release.
                if (e.action == Action::Press)
                    input.tap_key(e.name);
                else
                    input.set_key(e.name, e.action == Action::Hold);
                break;
            case Target::Button:
                if (e.action == Action::Press)
                    input.tap_button(e.name);
                else
                    input.set_button(e.name, e.action == Action::Hold);
                break;
            case Target::DeviceKey:
                if (e.action == Action::Press)
                    input.device().tap_key(e.name);
                else
                    input.device().set_key(e.name, e.action == Action::Hold);
                break;
            case Target::Axis:
                // The value stays on the axis until it is set again, so a script that pushes a
                // stick needs a later entry with 0 to centre it.
                input.set_axis(e.name, e.value);
                break;
            case Target::DeviceAxis:
                input.device().set_axis(e.name, e.value);
                break;
        }
    }
}

// Stops at the first bad entry and returns nullopt with its reason, so a partly read script is
// never handed out. On success error is left as it was.
std::optional<ScriptedInput> ScriptedInput::from_json(const nlohmann::json& entries,
                                                      std::string& error) {
    if (!entries.is_array()) {
        error = "input script: expected an array of entries";
        return std::nullopt;
    }
    ScriptedInput script;
    for (size_t i = 0; i < entries.size(); ++i) {
        const nlohmann::json& e = entries[i];
        // Entries are counted from 0 in the messages, matching the array index.
        const std::string at = "input script entry " + std::to_string(i) + ": ";
        if (!e.is_object()) {
            error = at + "expected an object";
            return std::nullopt;
        }
        // Members are counted before any are read, so a misspelt one is reported by name and
        // conflicting ones are caught by the two checks below.
        int whens = 0, targets = 0;
        for (auto it = e.begin(); it != e.end(); ++it) {
            const std::string& k = it.key();
            if (k == "frame" || k == "time" || k == "real_time")
                ++whens;
            else if (k == "key" || k == "button" || k == "device_key" || k == "axis" ||
                     k == "device_axis")
                ++targets;
            else if (k != "action" && k != "value") {
                error = at + "unknown member '" + k + "'";
                return std::nullopt;
            }
        }
        // An entry with both "frame" and "time" counts 2 and is refused, as is one with neither.
        // The code below relies on this: without "frame", either "time" or "real_time" must be
        // present, and reading a missing member of a const JSON object is undefined.
        if (whens != 1) {
            error = at + "give exactly one of \"frame\", \"time\", \"real_time\"";
            return std::nullopt;
        }
        if (targets != 1) {
            error = at +
                    "give exactly one of \"key\", \"button\", \"device_key\", \"axis\", "
                    "\"device_axis\"";
            return std::nullopt;
        }
        if (e.contains("frame")) {
            const auto& f = e["frame"];
            // The type is tested before the value is read. A number written as 2.0 is refused too,
            // since the JSON library stores it as floating point.
            if (!f.is_number_integer() || f.get<int64_t>() < 1) {
                error = at + "\"frame\" must be a whole number from 1";
                return std::nullopt;
            }
            // Sets the trigger on the script itself, so it has to happen before the target loops
            // below add the entry.
            script.at_frame(f.get<int64_t>());
        } else {
            const char* k = e.contains("time") ? "time" : "real_time";
            const auto& t = e[k];
            // The order of the tests matters: get<double>() throws on a value that is not a
            // number, and the first test keeps it from being reached.
            if (!t.is_number() || !std::isfinite(t.get<double>()) || t.get<double>() < 0.0) {
                error = at + "\"" + k + "\" must be a number of seconds from 0";
                return std::nullopt;
            }
            if (e.contains("time"))
                script.at_time(t.get<double>());
            else
                script.at_real_time(t.get<double>());
        }

        // Exactly one target is present, so only one pass across this loop and the next gets
        // beyond its contains() test.
        for (const char* k : {"axis", "device_axis"}) {
            if (!e.contains(k)) continue;
            const auto& n = e[k];
            const bool device = std::string_view(k) == "device_axis";
            // Checking names here turns a typo into a load error instead of a warning during
            // playback. Device axes need their own test, because DeviceKeyboard knows two names
            // while Input also has the mouse axes.
            if (!n.is_string() || (device ? (n != "Horizontal" && n != "Vertical")
                                          : Input::axis_index(n.get<std::string>()) < 0)) {
                error = at + "\"" + k + "\" must name an axis (" +
                        (device ? "Horizontal, Vertical"
                                : "Horizontal, Vertical, Mouse X, "
                                  "Mouse Y, Mouse ScrollWheel") +
                        ")";
                return std::nullopt;
            }
            if (e.contains("action")) {
                error = at + "an axis entry takes \"value\", not \"action\"";
                return std::nullopt;
            }
            float v = 0.0f;
            // Only the type and float range are checked; bounding to -1..1 is left to the axis
            // setters during poll().
            if (!e.contains("value") || !json_float(e["value"], v)) {
                error = at + "an axis entry needs a number \"value\" within a float's range";
                return std::nullopt;
            }
            if (device)
                script.set_device_axis(n.get<std::string>(), v);
            else
                script.set_axis(n.get<std::string>(), v);
        }

        for (const char* k : {"key", "button", "device_key"}) {
            if (!e.contains(k)) continue;
            const auto& n = e[k];
            const bool is_button = std::string_view(k) == "button";
            // "device_key" shares the key list with "key", as DeviceKeyboard looks its names up in
            // the same InputNames. The parentheses make the comparison with 0 apply to whichever
            // lookup was chosen.
            if (!n.is_string() || (is_button ? InputNames::button_index(n.get<std::string>())
                                             : InputNames::key_index(n.get<std::string>())) < 0) {
                error = at + "\"" + k + "\" must name a known " + (is_button ? "button" : "key") +
                        " (see docs/input.md)";
                return std::nullopt;
            }
            if (e.contains("value")) {
                error = at + "a key or button entry takes \"action\", not \"value\"";
                return std::nullopt;
            }
            // A missing action or one that is not a string ends in the same error as an unknown
            // word, without get() throwing.
            const auto action = e.contains("action") && e["action"].is_string()
                                    ? e["action"].get<std::string>()
                                    : std::string();
            // Left unset on purpose of the chain below: each branch either assigns it or returns,
            // so it has a value when add() uses it.
            Action a;
            if (action == "press")
                a = Action::Press;
            else if (action == "hold")
                a = Action::Hold;
            else if (action == "release")
                a = Action::Release;
            else {
                error = at + "\"action\" must be \"press\", \"hold\" or \"release\"";
                return std::nullopt;
            }
            const Target t = is_button                      ? Target::Button
                             : std::string_view(k) == "key" ? Target::Key
                                                            : Target::DeviceKey;
            // Adds the entry under the trigger set earlier in this pass; the value argument is
            // omitted because poll() reads it for axis targets only.
            script.add(t, a, n.get<std::string>());
        }
    }
    // Reached only when all entries passed; an empty array is accepted and yields a script to
    // which nothing was added.
    return script;
}

}  // namespace platform

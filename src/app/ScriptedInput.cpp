/*
 * Turns NAME@SECONDS text into timed actions and plays them against a world's clock. The
 * constructor sorts the actions by time, and step() relies on that order to walk the list with a
 * cursor that only moves forward. A key action goes to the input service; the other kind becomes a
 * message to the target object.
 */
#include "app/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace app {

std::optional<ScriptedAction> parse_scripted_action(ScriptedAction::Kind kind, std::string_view text,
                                                    std::string& error) {
    // Splitting at the last '@' lets a name contain one: "A@B@2" gives "A@B" at 2 seconds.
    const size_t at = text.rfind('@');
    if (at == std::string_view::npos || at == 0 || at + 1 == text.size()) {
        error = "'" + std::string(text) + "' is not NAME@SECONDS (e.g. E@4.5)";
        return std::nullopt;
    }
    const std::string seconds(text.substr(at + 1));
    char* end = nullptr;
    const double s = std::strtod(seconds.c_str(), &end);
    if (end == seconds.c_str() || *end != '\0' || !std::isfinite(s) || s < 0.0 || s > 1e6) {
        error = "'" + seconds + "' in '" + std::string(text) + "' is not a time in seconds from 0";
        return std::nullopt;
    }
    return ScriptedAction{kind, std::string(text.substr(0, at)), static_cast<float>(s)};
}

ScriptedInput::ScriptedInput(std::vector<ScriptedAction> actions) : actions_(std::move(actions)) {
    // Stable, so actions with equal times run in the order given.
    std::stable_sort(actions_.begin(), actions_.end(),
                     [](const ScriptedAction& a, const ScriptedAction& b) { return a.at_s < b.at_s; });
}

void ScriptedInput::step(platform::World& world) {
    const double now = world.clock().time_since_level_load();
    while (next_ < actions_.size() && actions_[next_].at_s <= now) {
        // The cursor moves before the action runs, so one whose target is absent is logged once
        // and not retried.
        const ScriptedAction& a = actions_[next_++];
        if (a.kind == ScriptedAction::Kind::Key) {
            world.service<platform::Input>().tap_key(a.name);
        } else if (platform::SceneObject target = world.find(kTarget)) {
            target.send_message(a.name);
        } else {
            platform::log_warning("scripted input: no object '", kTarget, "' to run ", a.name, " at ",
                                  a.at_s, " s");
        }
    }
}

}  // namespace app

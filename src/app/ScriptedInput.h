#pragma once
// Scripted input for a window run that must show a given moment (the gallery's shots): at set
// seconds of game time since the scene loaded it taps a virtual key (as a player's key press) or
// has the level controller's object run one of its operations (as a tapped button would).
// Parsed from the command line as "NAME@SECONDS".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class World;
}

namespace app {

struct ScriptedAction {
    enum class Kind { Key, Call };
    Kind kind = Kind::Key;
    std::string name;
    float at_s = 0.0f;
};

/// "E@4.5" -> {kind, "E", 4.5}. An empty name, a missing or non-finite or negative time, or
/// anything after the number is refused with the reason in `error`.
std::optional<ScriptedAction> parse_scripted_action(ScriptedAction::Kind kind, std::string_view text,
                                                    std::string& error);

class ScriptedInput {
public:
    /// The object whose operations `Call` actions run.
    static constexpr const char* kTarget = "GameManager";

    explicit ScriptedInput(std::vector<ScriptedAction> actions);

    /// Once per frame before the world steps: does every action whose time has come, once.
    void step(platform::World& world);
    bool done() const { return next_ == actions_.size(); }

private:
    std::vector<ScriptedAction> actions_;  // by time
    size_t next_ = 0;
};

}  // namespace app

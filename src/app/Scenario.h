#pragma once
// A scenario: settings, config, a scene, and steps that act on the game and check what it did.
// This file reads and checks a scenario document; ScenarioRunner runs it. The format is
// documented in docs/scenarios.md. Reading checks everything that can be known before the run
// (keys, kinds, services that are not built yet); objects and fields are checked when a step
// reaches them.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/StateAccess.h"

namespace app {

using Json = nlohmann::json;

struct Comparison {
    enum class Kind { Is, Near, Contains, Seen };
    Kind kind = Kind::Is;
    Json expected;           // Is, Near: the value; Contains: the text looked for
    double tol = 1e-4;       // Near
    bool want = true;        // Seen: true = seen at least once, false = never
    bool substring = false;  // Seen: the text may be part of what was seen
};

namespace steps {
struct Frames {
    int64_t count = 0;
};
struct Seconds {
    double seconds = 0.0;
};
struct Call {
    ObjectRef object;
    std::string component, op;
    std::optional<Json> arg;
};
struct CallStatic {
    std::string ref;
    std::optional<Json> arg;
};
struct Press {
    ObjectRef object;
};
struct Activate {
    ObjectRef object;
    bool value = true;
};
struct Control {
    enum class Do { Press, Hold, Release };
    bool is_key = true;  // else a virtual button
    std::string name;
    Do what = Do::Press;
};
struct Axes {
    std::vector<std::pair<std::string, float>> values;
};
struct AdEvent {
    char network = 'C';
    std::string event;
};
struct Load {
    std::string scene;
};
struct Set {
    bool is_static = true;
    std::string ref;   // a static "Class.Name[i]"
    ObjectRef object;  // the object of a field
    std::string component, name;
    Json value;
};
struct Expect {
    enum class Subject { Static, Field, Setting, Active, Text, Log, Sound, Url, Scene, File };
    Subject subject = Subject::Static;
    std::string ref;              // static, settings key, or the text, clip, url, scene looked for
    ObjectRef object;             // Field, Active, Text
    std::string component, name;  // Field
    Comparison cmp;
};
}  // namespace steps

using StepBody = std::variant<steps::Frames, steps::Seconds, steps::Call, steps::CallStatic,
                              steps::Press, steps::Activate, steps::Control, steps::Axes,
                              steps::AdEvent, steps::Load, steps::Set, steps::Expect>;

struct Step {
    int number = 0;    // from 1, in file order
    std::string kind;  // the step's key: "frames", "expect"...
    StepBody body;
};

struct Scenario {
    static constexpr float kDefaultDt_s = 1.0f / 60.0f;

    Json settings = Json::object();  // settings-store key -> int, float or text
    std::optional<std::string> network;
    std::optional<Json> ping_ms;  // milliseconds, "silent" or "unreachable"
    std::optional<Json> remote;
    std::optional<Json> ads;
    std::optional<std::string> device_model;
    std::string scene;
    float dt_s = kDefaultDt_s;
    uint64_t seed = 1;
    std::vector<Step> steps;
};

/// Reads a scenario document into `out`. False with `error` naming the key or the step
/// ("step 4 (call): unknown key 'components'") when the document is malformed or uses what this
/// build does not have yet ("not available yet: ...").
bool parse_scenario(const Json& doc, Scenario& out, std::string& error);

/// "step 4 (call)".
std::string step_label(const Step& s);

}  // namespace app

/*
 * Checks the JSON form of input scripts, from parsing to the effect on the input service. A valid
 * array is turned into a script, handed to the service as a source and then played by running
 * frames, while its pending count falls to zero. A faulty array must yield no script and an error
 * that tells the writer what is wrong with it.
 */
#include "platform/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/input/Input.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class ScriptedInputTest : public testing_support::WorldFixture {};

TEST_F(ScriptedInputTest, JsonScriptDrivesKeysButtonsDeviceKeysAndAxes) {
    std::string error;
    // Covers the three ways to say when (frame, game time, real time) and the five kinds of
    // target.
    auto script = ScriptedInput::from_json(nlohmann::json::parse(R"([
        {"frame": 2, "key": "E", "action": "press"},
        {"frame": 2, "button": "Fire1", "action": "hold"},
        {"frame": 3, "button": "Fire1", "action": "release"},
        {"frame": 2, "device_key": "U", "action": "hold"},
        {"time": 0.0, "axis": "Vertical", "value": -0.75},
        {"real_time": 0.0, "device_axis": "Horizontal", "value": 0.5}
    ])"),
                                           error);
    ASSERT_TRUE(script) << error;
    Input& in = world().service<Input>();
    // The script is moved into the service; the returned reference is the way to ask the running
    // copy how much is left.
    ScriptedInput& s = in.add_source<ScriptedInput>(std::move(*script));
    EXPECT_EQ(s.pending(), 6u);

    // Entries timed at 0.0 are already due in the first frame, while those for frame 2 still wait.
    frames(1);
    EXPECT_FLOAT_EQ(in.get_axis("Vertical"), -0.75f);
    EXPECT_FLOAT_EQ(in.device().get_axis_raw("Horizontal"), 0.5f);
    EXPECT_FALSE(in.get_key("E"));
    frames(1);
    EXPECT_TRUE(in.get_key_down("E"));
    EXPECT_TRUE(in.get_button_down("Fire1"));
    EXPECT_TRUE(in.device().get_key_down("U"));
    frames(1);
    // The script has no release for E: "press" brings its own one frame later. "hold" does not, so
    // U stays down below.
    EXPECT_TRUE(in.get_key_up("E"));
    EXPECT_TRUE(in.get_button_up("Fire1"));
    EXPECT_TRUE(in.device().get_key("U"));
    EXPECT_EQ(s.pending(), 0u);
}

TEST_F(ScriptedInputTest, BadScriptsAreRefusedWithTheEntryNamed) {
    struct Case {
        const char* json;
        const char* says;
    };
    // Most cases spoil one thing in an otherwise valid entry, so the message can be tied to that
    // rule. Frames count from 1, so 0 is refused, and an entry needs exactly one time and one
    // target.
    const Case cases[] = {
        {R"({"frame": 1})", "expected an array"},
        {R"([{"frame": 1, "key": "E", "action": "press"}, 3])", "entry 1: expected an object"},
        {R"([{"key": "E", "action": "press"}])", "exactly one of \"frame\""},
        {R"([{"frame": 1, "time": 2, "key": "E", "action": "press"}])", "exactly one of \"frame\""},
        {R"([{"frame": 0, "key": "E", "action": "press"}])", "whole number from 1"},
        {R"([{"time": -1, "key": "E", "action": "press"}])", "seconds from 0"},
        {R"([{"frame": 1, "key": "Esc", "action": "press"}])", "known key"},
        {R"([{"frame": 1, "button": "Fire7", "action": "hold"}])", "known button"},
        {R"([{"frame": 1, "key": "E", "action": "tap"}])", "\"press\", \"hold\" or \"release\""},
        {R"([{"frame": 1, "key": "E", "button": "Fire1", "action": "hold"}])",
         "exactly one of \"key\""},
        {R"([{"frame": 1, "axis": "Sideways", "value": 1}])", "must name an axis"},
        {R"([{"frame": 1, "device_axis": "Mouse X", "value": 1}])", "must name an axis"},
        {R"([{"frame": 1, "axis": "Horizontal", "value": "left"}])", "number \"value\""},
        {R"([{"frame": 1, "key": "E", "action": "hold", "speed": 2}])", "unknown member 'speed'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ScriptedInput::from_json(nlohmann::json::parse(c.json), error)) << c.json;
        // Only a fragment is matched, which leaves the rest of the wording free to change.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.json << " -> " << error;
    }
}

}  // namespace

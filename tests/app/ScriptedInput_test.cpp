// Scripted input: "NAME@SECONDS" on the command line, and each action done once when its time
// into the scene has come: a key tapped as a player would, an operation run on GameManager.
#include "app/ScriptedInput.h"

#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "support/WorldFixture.h"

namespace {

// Counts its operation's calls and the frames on which key E went down.
class ScriptProbe : public platform::Behaviour {
public:
    int pings = 0;
    int e_downs = 0;
    // Stays at -1 until the first ping, a value that no time since the scene loaded can have.
    double first_ping_s = -1.0;
    void Ping() {
        // The old count is tested before it goes up, so only the first call records its time and
        // later ones leave it alone.
        if (pings++ == 0) first_ping_s = world().clock().time_since_level_load();
    }
    // Adds the bool as 0 or 1, so a key reported as newly down on two frames would count twice.
    void on_update() override { e_downs += world().service<platform::Input>().get_key_down("E"); }
    static void describe(platform::Type<ScriptProbe>& t) { t.op("Ping", &ScriptProbe::Ping); }
};

}  // namespace

MS_REGISTER_TYPE(ScriptProbe);

namespace {

using app::ScriptedAction;

TEST(ScriptedActions, ParseNameAtSeconds) {
    struct Case {
        const char* text;
        bool ok;
        const char* name;
        float at_s;
    };
    // The last '@' separates name from time, so "a@b@2" is the name "a@b" at 2 s. Zero is a valid
    // time; a negative, non-finite or missing one is refused, as is text after the number.
    const Case cases[] = {
        {"E@4.5", true, "E", 4.5f},       {"BtnRobotToLion@0", true, "BtnRobotToLion", 0.0f},
        {"a@b@2", true, "a@b", 2.0f},      {"E", false, "", 0},
        {"@3", false, "", 0},             {"E@", false, "", 0},
        {"E@-1", false, "", 0},           {"E@2s", false, "", 0},
        {"E@nan", false, "", 0},          {"E@inf", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto a = app::parse_scripted_action(ScriptedAction::Kind::Call, c.text, error);
        EXPECT_EQ(a.has_value(), c.ok) << c.text;
        if (a) {
            EXPECT_EQ(a->name, c.name);
            EXPECT_FLOAT_EQ(a->at_s, c.at_s);
            EXPECT_EQ(a->kind, ScriptedAction::Kind::Call);
        } else {
            // A refusal has to quote the argument, so the user can tell which one was wrong.
            EXPECT_NE(error.find(c.text), std::string::npos) << error;
        }
    }
}

class ScriptedInputTest : public testing_support::WorldFixture {};

TEST_F(ScriptedInputTest, EachActionHappensOnceWhenItsTimeHasCome) {
    use_scene_dir({"Level"});
    write_scene("Level", R"({"objects": [{"name": "GameManager", "components": [{"type": "ScriptProbe"}]}]})");
    ASSERT_TRUE(scene_manager().load_now("Level"));
    auto* probe = world().find("GameManager").get_component<ScriptProbe>();
    // The actions are deliberately out of time order, and the earliest names an operation the
    // probe lacks: neither may hold up the others or keep done() from becoming true.
    app::ScriptedInput script({{ScriptedAction::Kind::Call, "Ping", 0.5f},
                               {ScriptedAction::Kind::Key, "E", 0.25f},
                               {ScriptedAction::Kind::Call, "NoSuchOp", 0.1f}});
    for (int i = 0; i < 30; ++i) {
        // The script is stepped before the frame, so with frames of 1/60 s the last of these 30
        // passes acts at about 29/60 = 0.483 s, just short of the ping's 0.5 s.
        script.step(world());
        frames(1);
        EXPECT_EQ(probe->pings, 0) << "frame " << i;
    }
    EXPECT_FALSE(script.done());
    for (int i = 0; i < 60; ++i) {
        script.step(world());
        frames(1);
    }
    EXPECT_TRUE(script.done());
    EXPECT_EQ(probe->pings, 1);
    // Allows a frame and a half, 0.025 s, since an action can only happen on a frame boundary.
    EXPECT_NEAR(probe->first_ping_s, 0.5, 1.5 / 60.0);
    EXPECT_EQ(probe->e_downs, 1);
}

}  // namespace

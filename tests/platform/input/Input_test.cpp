/*
 * Drives the input service frame by frame and checks what game code would read from it. Input
 * arrives either from a script added as a source or from direct calls such as set_key, and becomes
 * visible when the next frame begins. From then on the values stay fixed until the following
 * frame, so a down or up edge is seen by each reader exactly once per frame. Virtual input and the
 * device keyboard are read through separate objects and must not leak into each other.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include "platform/core/TypeRegistry.h"
#include "platform/input/ScriptedInput.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// Reads a key in on_update and again in on_late_update, so a test can see that every reader of a
// frame gets the same edges.
class KeyProbe : public Behaviour {
public:
    std::string key = "E";
    struct Sample {
        bool down, held, up;
        // Lets whole vectors of samples be compared with EXPECT_EQ.
        friend bool operator==(const Sample&, const Sample&) = default;
    };
    std::vector<Sample> early, late;

    // Takes all three states in one go, so a sample describes a single moment of the frame.
    Sample read() const {
        const Input& in = world().service<Input>();
        return {in.get_key_down(key), in.get_key(key), in.get_key_up(key)};
    }
    void on_update() override { early.push_back(read()); }
    void on_late_update() override { late.push_back(read()); }
};

}  // namespace

MS_REGISTER_TYPE(KeyProbe);

namespace {

class InputTest : public testing_support::WorldFixture {
protected:
    Input& in() { return world().service<Input>(); }
};

TEST_F(InputTest, KeyEdgesLastExactlyOneFrameAndAllReadersAgree) {
    ScriptedInput script;
    // The entries are deliberately not in frame order: the one for frame 3 is added after the one
    // for frame 5.
    script.at_frame(2).hold_key("E").at_frame(5).release_key("E").at_frame(3).press_key("T");
    in().add_source<ScriptedInput>(std::move(script));
    auto* e = world().create_object("E").add_component<KeyProbe>();
    auto* t = world().create_object("T").add_component<KeyProbe>();
    t->key = "T";

    using S = KeyProbe::Sample;
    // {down, held, up} per frame 1..6: E held from frame 2, released at 5; T pressed at 3.
    // clang-format off
    const std::vector<S> want_e = {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    // A press needs no release entry: T is down and held in frame 3 and goes up by itself in frame
    // 4.
    const std::vector<S> want_t = {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}};
    // clang-format on
    frames(6);
    EXPECT_EQ(e->early, want_e);
    EXPECT_EQ(e->late, want_e);
    EXPECT_EQ(t->early, want_t);
    EXPECT_EQ(t->late, want_t);
}

TEST_F(InputTest, FrontEndPressShorterThanAFrameStillShowsForOneFrame) {
    auto* e = world().create_object("E").add_component<KeyProbe>();
    frames(1);
    // Both calls fall between frames 1 and 2. The press shows in frame 2 and the release is put
    // off to frame 3, so a fast tap is never lost.
    in().set_key("E", true);
    in().set_key("E", false);  // released before the frame began
    frames(3);
    using S = KeyProbe::Sample;
    EXPECT_EQ(e->early, (std::vector<S>{{0, 0, 0}, {1, 1, 0}, {0, 0, 1}, {0, 0, 0}}));
}

TEST_F(InputTest, ButtonsAndAxesFollowTheScriptAndStayLatchedForTheFrame) {
    ScriptedInput script;
    // Vertical asks for 3.0 to exercise the clamp, which brings it down to 1.0.
    script.at_frame(2).hold_button("Fire1").set_axis("Horizontal", 0.5f).set_axis("Vertical", 3.0f);
    script.at_frame(3).release_button("Fire1").set_axis("Horizontal", 0.0f);
    in().add_source<ScriptedInput>(std::move(script));

    frames(1);
    EXPECT_FALSE(in().get_button("Fire1"));
    frames(1);
    // The script set 0.5 for this frame, and the checks below must still read it.
    in().set_axis("Horizontal", -1.0f);  // mid-frame changes wait for the next frame
    EXPECT_TRUE(in().get_button_down("Fire1"));
    EXPECT_TRUE(in().get_button("Fire1"));
    EXPECT_FLOAT_EQ(in().get_axis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(in().get_axis("Vertical"), 1.0f);  // stick axes are bounded to -1..1
    frames(1);
    EXPECT_TRUE(in().get_button_up("Fire1"));
    EXPECT_FALSE(in().get_button("Fire1"));
    EXPECT_FLOAT_EQ(in().get_axis("Horizontal"), 0.0f);  // the script's value, applied after
}

TEST_F(InputTest, MouseDeltasLastOneFrame) {
    // Two deltas before one frame add up, 2.0 + 3.5 = 5.5, and the total is dropped once that
    // frame is over.
    in().add_axis_delta("Mouse X", 2.0f);
    in().add_axis_delta("Mouse X", 3.5f);
    frames(1);
    EXPECT_FLOAT_EQ(in().get_axis("Mouse X"), 5.5f);  // unbounded, summed over the frame
    frames(1);
    EXPECT_FLOAT_EQ(in().get_axis("Mouse X"), 0.0f);
}

TEST_F(InputTest, UnknownNamesReadAsNothingWithOneWarningEach) {
    frames(1);
    // Nine reads with three bad names give three warnings, so code that polls a misspelt name each
    // frame does not flood the log.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(in().get_axis("Horizonal"), 0.0f);
        EXPECT_FALSE(in().get_key_down("Esc"));
        EXPECT_FALSE(in().get_button("Fire9"));
    }
    EXPECT_EQ(log_.count(LogLevel::Warning), 3);
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "'Horizonal'"));
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "'Esc'"));
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "'Fire9'"));
}

TEST_F(InputTest, DeviceKeyboardIsSeparateFromVirtualKeys) {
    ScriptedInput script;
    // Mixes both kinds of key in one frame, so a mix-up between them would show in either
    // direction.
    script.at_frame(1).hold_device_key("U").hold_key("M").hold_device_key("RightArrow");
    in().add_source<ScriptedInput>(std::move(script));
    frames(1);
    const DeviceKeyboard& dev = in().device();
    EXPECT_TRUE(dev.get_key_down("U"));
    EXPECT_TRUE(dev.get_key("U"));
    EXPECT_FALSE(in().get_key("U"));
    EXPECT_TRUE(in().get_key("M"));
    EXPECT_FALSE(dev.get_key("M"));
    EXPECT_FLOAT_EQ(dev.get_axis_raw("Horizontal"), 1.0f);  // arrow keys drive the device axes
    EXPECT_FLOAT_EQ(in().get_axis("Horizontal"), 0.0f);
    frames(1);
    EXPECT_FALSE(dev.get_key_down("U"));
    EXPECT_TRUE(dev.get_key("U"));
}

TEST_F(InputTest, GameTimeEntriesWaitThroughAPauseRealTimeEntriesDoNot) {
    ScriptedInput script;
    script.at_time(0.25).press_key("R").at_real_time(0.25).press_key("Escape");
    in().add_source<ScriptedInput>(std::move(script));
    // At scale zero the game clock stands still while real time goes on.
    world().clock().set_time_scale(0.0f);
    bool r = false, esc = false;
    for (int i = 0; i < 5; ++i) {  // 0.5 s of real time, no game time
        frames(1, 0.1f);
        // An edge lasts one frame, so it is gathered across the loop rather than read once at the
        // end.
        r |= in().get_key_down("R");
        esc |= in().get_key_down("Escape");
    }
    EXPECT_FALSE(r);
    EXPECT_TRUE(esc);
    world().clock().set_time_scale(1.0f);
    // Game time starts counting only now. After two frames it is 0.2 s, short of the 0.25 s entry;
    // the third frame takes it past.
    frames(2, 0.1f);  // game time 0.2 s
    EXPECT_FALSE(in().get_key("R"));
    frames(1, 0.1f);  // 0.3 s
    EXPECT_TRUE(in().get_key_down("R"));
}

}  // namespace

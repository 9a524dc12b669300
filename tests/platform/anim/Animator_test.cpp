/*
 * Runs Animator components frame by frame and checks their states, transitions and clip events.
 * Most tests pass controller JSON to load_rig, which writes and loads a scene with one object that
 * carries an Animator and a Probe. The clip events call operations of the Probe, which record
 * themselves with their frame number in the shared trace. The tests then step the world with
 * chosen deltas and compare the trace, either raw or through seen(), which counts frames from the
 * last load. Bad controllers are checked through the load errors of the scene.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/TypeRegistry.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// A function-local static, because the scene loader creates the Probe and a test has no direct way
// to hand it a list. It outlives each test, so the fixture and the table loops clear it.
std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}

// "<frame>:<what>", so a test sees in which frame each event arrived.
void note(const std::string& what) {
    trace().push_back(std::to_string(World::current()->clock().frame_count()) + ":" + what);
}

// Receives the clip events of the rig; some handlers disturb the animator that calls them.
class Probe : public Behaviour {
public:
    void Mark(std::string s) { note(s); }
    void Num(int v) { note("int " + std::to_string(v)); }
    void Amount(float v) { note("float " + cat(v)); }
    void Disable() {
        note("Disable");
        // The call comes from inside the animator's own update, which has to notice that it was
        // switched off and drop the events still due.
        get_component<Animator>()->set_enabled(false);
    }
    void Hide() {
        note("Hide");
        object().set_active(false);
    }
    void Kill() {
        note("Kill");
        world().destroy(object());
    }
    void KillNow() {
        // Recorded before the destruction, since this probe is gone afterwards and nothing may use
        // it once destroy_immediate returns.
        note("KillNow");
        world().destroy_immediate(object());  // deletes this probe and the animator at once
    }
    void Switch() {
        note("Switch");
        get_component<Animator>()->play("Other");
    }
    void Flag() {
        note("Flag");
        // No transition in the test reads this parameter; the change alone is enough to end the
        // running update.
        get_component<Animator>()->set_bool("flag", true);
    }

    static void describe(Type<Probe>& t) {
        // Clip events find an operation by the text given here, so these names have to match the
        // "op" values in the controllers, and the parameter type decides how "arg" is read.
        t.op("Mark", &Probe::Mark)
            .op("Num", &Probe::Num)
            .op("Amount", &Probe::Amount)
            .op("Disable", &Probe::Disable)
            .op("Hide", &Probe::Hide)
            .op("Kill", &Probe::Kill)
            .op("KillNow", &Probe::KillNow)
            .op("Switch", &Probe::Switch)
            .op("Flag", &Probe::Flag);
    }
};

}  // namespace

// The rig's scene names the component "Probe" as text, so the type has to be registered before
// load_rig can create one.
MS_REGISTER_TYPE(Probe);

namespace {

using Strings = std::vector<std::string>;

class AnimatorTest : public testing_support::WorldFixture {
public:  // the tables' lambdas reach these through a reference
    AnimatorTest() {
        trace().clear();
        use_scene_dir({"Anim"});
        world().clock().set_max_delta_time(10.0f);  // the tables take big steps on purpose
    }

    /// Loads a scene whose object "Rig" carries an Animator with this controller and a Probe.
    bool load_rig(const std::string& controller, const std::string& more_fields = "") {
        // The controller text is pasted in as raw JSON. Whatever is passed as more_fields follows
        // it in the same object and therefore has to begin with a comma.
        write_scene("Anim", R"({"objects": [{"name": "Rig", "components": [
            {"type": "Animator", "fields": {"controller": )" +
                                controller + more_fields + R"(}},
            {"type": "Probe"}]}]})");
        // Taken before the load, so the first step afterwards counts as frame 1 even when earlier
        // cases have already run frames in this world.
        first_frame_ = world().clock().frame_count();
        return scene_manager().load_now("Anim");
    }

    /// The trace with frames counted from the last load_rig (1 = the first frame after it).
    Strings seen() const {
        Strings out;
        for (const std::string& t : trace()) {
            // The first colon ends the frame number; later colons belong to the label. With
            // first_frame_ at 6, "7:mid" becomes "1:mid".
            const size_t colon = t.find(':');
            out.push_back(std::to_string(std::stoll(t.substr(0, colon)) - first_frame_) +
                          t.substr(colon));
        }
        return out;
    }
    int64_t first_frame_ = 0;
    World& game() { return world(); }
    SceneObject rig() { return world().find_path("Rig"); }
    // Looked up on each call because a test may load several rigs, and a pointer kept from an
    // earlier one would be stale.
    Animator* anim() { return rig().get_component<Animator>(); }

    /// Runs one frame per delta.
    void steps(const std::vector<float>& deltas) {
        for (float dt : deltas) world().step(dt);
    }

    /// The load error of the controller field, or "" when the scene loaded.
    std::string controller_error(const std::string& controller) {
        if (load_rig(controller)) return "";
        // Only an error on the controller field counts. A load that fails for another reason gives
        // the fixed text below, which matches none of the expected messages.
        for (const LoadError& e : scene_manager().last_errors())
            if (e.field == "Animator.controller") return e.message;
        return "(no error on Animator.controller)";
    }
};

// One state playing one clip whose events Mark their labels.
std::string one_clip(float length, bool loop,
                     const std::vector<std::pair<float, std::string>>& events) {
    std::string ev;
    // The comma is chosen while ev is still without the new event, so the first event gets none.
    // Labels are inserted unescaped and must not contain quotes or backslashes.
    for (auto& [t, label] : events)
        ev += std::string(ev.empty() ? "" : ",") + R"({"time": )" + cat(t) +
              R"(, "op": "Mark", "arg": ")" + label + "\"}";
    return R"({"states": [{"name": "S", "length": )" + cat(length) + R"(, "loop": )" +
           (loop ? "true" : "false") + R"(, "events": [)" + ev + "]}]}";
}

TEST_F(AnimatorTest, EventsFireOncePerPassOfTheirTime) {
    struct Case {
        const char* what;
        float length;
        bool loop;
        std::vector<std::pair<float, std::string>> events;
        std::vector<float> deltas;
        Strings expected;
    };
    // An event fires in the step that reaches its time, the exact end of the step included: with
    // steps of 0.25, an event at 0.5 fires in frame 2. A loop's end is also the start of its next
    // pass, so both can fire in one frame. In the big step, 1.6 s of a 0.5 s loop crosses 0.25,
    // 0.75 and 1.25, which gives three events; the next 0.4 s crosses 1.75 and gives one more.
    const std::vector<Case> cases = {
        {"start, middle and end of a clip that plays once",
         1.0f,
         false,
         {{0.0f, "start"}, {0.5f, "mid"}, {1.0f, "end"}},
         {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
         {"1:start", "2:mid", "4:end"}},
        {"a looping clip fires each event on every pass",
         1.0f,
         true,
         {{0.0f, "s"}, {0.5f, "m"}},
         {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
         {"1:s", "2:m", "4:s", "6:m", "8:s"}},
        {"the end of a pass comes before the start of the next",
         0.5f,
         true,
         {{0.0f, "s"}, {0.5f, "e"}},
         {0.25f, 0.25f, 0.25f, 0.25f},
         {"1:s", "2:e", "2:s", "4:e", "4:s"}},
        {"a big step fires once per pass it crosses",
         0.5f,
         true,
         {{0.25f, "q"}},
         {1.6f, 0.4f},
         {"1:q", "1:q", "1:q", "2:q"}},
        {"a clip that plays once holds its end",
         0.5f,
         false,
         {{0.5f, "end"}},
         {2.0f, 1.0f},
         {"1:end"}},
        {"events of one update fire in time order",
         1.0f,
         false,
         {{0.75f, "c"}, {0.25f, "a"}, {0.5f, "b"}},
         {1.0f},
         {"1:a", "1:b", "1:c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trace().clear();
        ASSERT_TRUE(load_rig(one_clip(c.length, c.loop, c.events)));
        steps(c.deltas);
        EXPECT_EQ(seen(), c.expected);
    }
}

TEST_F(AnimatorTest, LayersShareOneClockAndFireInTimeOrder) {
    ASSERT_TRUE(load_rig(R"({"layers": [
        {"states": [{"name": "Body", "length": 1, "events": [
            {"time": 0.5, "op": "Mark", "arg": "body 0.5"}, {"time": 0.75, "op": "Mark", "arg": "body 0.75"}]}]},
        {"states": [{"name": "Arms", "length": 0.5, "loop": true, "events": [
            {"time": 0.25, "op": "Mark", "arg": "arms 0.25"}, {"time": 0.5, "op": "Mark", "arg": "arms end"}]}]}]})"));
    // One step of 1 s covers the body clip once and the 0.5 s arms loop twice, and the events are
    // merged by time: 0.25 arms, 0.5 both, 0.75 both, 1.0 arms. Where times are equal, the lower
    // layer goes first, so "body 0.5" precedes "arms end".
    steps({1.0f});
    EXPECT_EQ(seen(), (Strings{"1:arms 0.25", "1:body 0.5", "1:arms end", "1:body 0.75",
                               "1:arms 0.25", "1:arms end"}));
}

TEST_F(AnimatorTest, NothingAdvancesOrFiresWhileStopped) {
    struct Case {
        const char* what;
        std::function<void(AnimatorTest&, bool stop)> apply;
    };
    const std::vector<Case> cases = {
        {"animator disabled", [](AnimatorTest& t, bool stop) { t.anim()->set_enabled(!stop); }},
        {"object inactive", [](AnimatorTest& t, bool stop) { t.rig().set_active(!stop); }},
        {"time scale 0",
         [](AnimatorTest& t, bool stop) { t.game().clock().set_time_scale(stop ? 0.0f : 1.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trace().clear();
        // The state has to be kept here, since otherwise the disabled and inactive cases would
        // restart the clip and the position could not be compared.
        ASSERT_TRUE(
            load_rig(one_clip(1.0f, true, {{0.5f, "m"}}), R"(, "keep_state_on_disable": true)"));
        steps({0.25f});
        c.apply(*this, true);
        // If these 1.5 s counted, the clip would go from 0.25 to 1.75 and pass the event at 0.5
        // twice.
        steps({0.5f, 0.5f, 0.5f});
        EXPECT_TRUE(trace().empty());
        EXPECT_FLOAT_EQ(anim()->normalized_time(), 0.25f);
        c.apply(*this, false);
        // From 0.25 this step arrives exactly at 0.5, so one event proves that the clip resumed
        // where it stopped.
        steps({0.25f});
        EXPECT_EQ(trace().size(), 1u);  // the pass goes on where it stood
    }
}

TEST_F(AnimatorTest, ReenablingStartsOverUnlessToldToKeepItsState) {
    const std::string ctl = R"({"parameters": {"go": false},
        "states": [{"name": "A", "length": 1, "loop": true}, {"name": "B", "length": 1, "loop": true}],
        "transitions": [{"from": "A", "to": "B", "when": {"go": true}}]})";
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keep" : "start over");
        ASSERT_TRUE(load_rig(ctl, keep ? R"(, "keep_state_on_disable": true)" : ""));
        anim()->set_bool("go", true);
        steps({0.25f, 0.25f});
        ASSERT_TRUE(anim()->is_in_state("B"));
        rig().set_active(false);
        // No frame runs between switching off and on, so the reset is already visible at once:
        // without the keep flag the layer is back in A and "go" has its initial false again.
        rig().set_active(true);
        EXPECT_EQ(anim()->is_in_state("B"), keep);
        EXPECT_EQ(anim()->get_bool("go"), keep);
    }
}

TEST_F(AnimatorTest, BoolParametersChooseTransitions) {
    ASSERT_TRUE(load_rig(R"({
        "parameters": {"Walk": false, "Shoot": false},
        "default": "Idle",
        "states": [
            {"name": "Idle", "length": 1, "loop": true},
            {"name": "Walk", "length": 1, "loop": true,
             "events": [{"time": 0, "op": "Mark", "arg": "walk starts"}]},
            {"name": "Shoot", "length": 1, "loop": true},
            {"name": "Attack", "length": 0.5}],
        "transitions": [
            {"from": "Idle", "to": "Walk", "when": {"Walk": true}},
            {"from": "Walk", "to": "Idle", "when": {"Walk": false}},
            {"from": "*", "to": "Shoot", "when": {"Shoot": true}},
            {"from": "Shoot", "to": "Idle", "when": {"Shoot": false}},
            {"from": "Attack", "to": "Idle", "exit_time": true}]})"));
    Animator& a = *anim();
    struct Step {
        std::function<void()> act;
        const char* state_after;
    };
    // Each entry acts and then runs one frame of 0.25 s. A frame takes at most one transition
    // here: when Shoot is cleared, Walk is still true, yet the state after that frame is Idle and
    // not Walk. The exit-time transition needs a frame of its own as well: Attack reaches its 0.5
    // s end in its second frame and leaves in the third.
    const std::vector<Step> steps_ = {
        {[] {}, "Idle"},
        {[&] { a.set_bool("Walk", true); }, "Walk"},
        {[] {}, "Walk"},
        {[&] { a.set_bool("Shoot", true); }, "Shoot"},  // from any state
        {[] {}, "Shoot"},                               // and it does not restart itself
        {[&] { a.set_bool("Shoot", false); }, "Idle"},
        {[&] { a.play("Attack"); }, "Attack"},
        {[] {}, "Attack"},  // 0.5 s: played through, held
        {[] {}, "Idle"},    // exit time: leaves after its end
    };
    for (size_t i = 0; i < steps_.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        steps_[i].act();
        const float before = a.normalized_time();
        steps({0.25f});
        EXPECT_EQ(a.current_state(), steps_[i].state_after);
        // Entry 4 is the frame after Shoot was entered, with its condition still true. Re-entering
        // through the "*" transition would put the time back to the start, so a growing time shows
        // that the state was left alone.
        if (i == 4) {
            EXPECT_GT(a.normalized_time(), before);
        }
    }
    // The raw trace can be compared because the rig was loaded before any frame ran; Walk was set
    // for the second entry, hence frame 2.
    EXPECT_EQ(trace(), Strings{"2:walk starts"});  // an event at 0 fires as its state starts

    // A wrong name is one warning naming the object and the parameter, however often it comes.
    log_.clear();
    a.set_bool("Wlak", true);
    a.set_bool("Wlak", true);
    EXPECT_FALSE(a.get_bool("Wlak"));
    EXPECT_EQ(log_.count(LogLevel::Warning), 1);
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "'Rig'"));
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "'Wlak'"));
    EXPECT_EQ(a.current_state(), "Idle");
}

TEST_F(AnimatorTest, PlayStartsAStateAtANormalisedTime) {
    ASSERT_TRUE(load_rig(R"({"layers": [
        {"states": [{"name": "Idle", "length": 1, "loop": true},
                    {"name": "Clip", "length": 1, "events": [
                        {"time": 0.25, "op": "Mark", "arg": "a"},
                        {"time": 0.5, "op": "Mark", "arg": "b"},
                        {"time": 0.75, "op": "Mark", "arg": "c"}]}]},
        {"name": "Arms", "states": [{"name": "Rest", "length": 1, "loop": true},
                                    {"name": "Wave", "length": 1, "loop": true}]}]})"));
    Animator& a = *anim();
    // The last argument is a fraction of the clip and not seconds; with a length of 1 both are the
    // same. The first step then runs from 0.5 to 0.75 and fires the events at both ends.
    a.play("Clip", -1, 0.5f);
    EXPECT_FLOAT_EQ(a.normalized_time(), 0.5f);
    steps({0.25f, 0.5f});
    EXPECT_EQ(trace(), (Strings{"1:b", "1:c"}));  // "a" lay before the start; "b" at it
    EXPECT_TRUE(a.is_finished());
    EXPECT_FLOAT_EQ(a.normalized_time(), 1.0f);

    a.play("Wave");  // layer -1: the first layer that has the state
    EXPECT_TRUE(a.is_in_state("Wave", 1));
    // Only the layer that owns the state changes; the finished clip in layer 0 stays where it is.
    EXPECT_TRUE(a.is_in_state("Clip", 0));

    log_.clear();
    a.play("Nope");
    // Naming a layer does not make this a new mistake: the same unknown state has already been
    // reported, so the count stays at one.
    a.play("Nope", 0);
    EXPECT_EQ(log_.count(LogLevel::Warning), 1);
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "'Nope'"));
    EXPECT_TRUE(a.is_in_state("Clip", 0));
}

TEST_F(AnimatorTest, SpeedScalesTheTimeToAnEvent) {
    // The event lies 1 s into the clip and a frame lasts 0.125 s, so it takes 8 frames at speed 1,
    // 16 at speed 0.5 and 4 at speed 2. These values are exact in binary, so rounding cannot move
    // the event by a frame.
    for (float speed : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(speed);
        trace().clear();
        ASSERT_TRUE(
            load_rig(one_clip(2.0f, false, {{1.0f, "hit"}}), R"(, "speed": )" + cat(speed)));
        const int64_t first = world().clock().frame_count();
        int64_t fired_at = -1;
        // The limit of 40 frames ends the loop if the event is lost; fired_at then stays at -1 and
        // the comparison fails.
        for (int i = 0; i < 40 && fired_at < 0; ++i) {
            world().step(0.125f);
            if (!trace().empty()) fired_at = world().clock().frame_count() - first;
        }
        EXPECT_EQ(fired_at, static_cast<int64_t>(8 / speed));
    }
}

TEST_F(AnimatorTest, AHandlerThatDisturbsTheAnimatorEndsTheUpdateSafely) {
    struct Case {
        const char* op;
        Strings expected;  // after two frames
        bool rig_alive;
    };
    // The first step of 0.5 s covers all three events, so anything missing from frame 1 was held
    // back by the handler. Disabling, hiding and destroying leave nothing to run in frame 2, and
    // Switch abandons the clip together with its remaining events. Flag leaves the animator in the
    // same state, so both remaining events follow in frame 2, including the one with the same time
    // as the handler's.
    const std::vector<Case> cases = {
        {"Disable", {"1:Disable"}, true},
        {"Hide", {"1:Hide"}, true},
        {"Kill", {"1:Kill"}, false},
        {"KillNow", {"1:KillNow"}, false},
        {"Switch", {"1:Switch"}, true},
        // A changed parameter only ends this update: the later event is not lost.
        {"Flag", {"1:Flag", "2:same time", "2:after"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        trace().clear();
        ASSERT_TRUE(load_rig(std::string(R"({"parameters": {"flag": false}, "states": [
            {"name": "S", "length": 1, "events": [
                {"time": 0.1, "op": ")") +
                             c.op + R"("},
                {"time": 0.1, "op": "Mark", "arg": "same time"},
                {"time": 0.2, "op": "Mark", "arg": "after"}]},
            {"name": "Other", "length": 1}]})"));
        steps({0.5f, 0.5f});
        EXPECT_EQ(seen(), c.expected);
        // The rig is looked up by path again, so a destroyed one gives an invalid object instead
        // of a dangling reference.
        EXPECT_EQ(rig().valid(), c.rig_alive);
    }
}

TEST_F(AnimatorTest, EventArgumentsFromSceneDataReachTheOperation) {
    // The argument is converted to the parameter type of the operation: the whole number 2 is
    // accepted for Amount and arrives as a float.
    ASSERT_TRUE(load_rig(R"({"states": [{"name": "S", "length": 1, "events": [
        {"time": 0.1, "op": "Num", "arg": 3},
        {"time": 0.2, "op": "Amount", "arg": 2},
        {"time": 0.3, "op": "Mark", "arg": "text"}]}]})"));
    steps({0.5f});
    EXPECT_EQ(trace(), (Strings{"1:int 3", "1:float 2", "1:text"}));
}

TEST_F(AnimatorTest, BadControllerDataIsALoadErrorNamingTheField) {
    const std::string ok_state = R"({"name": "A", "length": 1})";
    struct Case {
        std::string controller;
        std::string message;  // the error names this part of the field
    };
    // Misspelt keys and names are deliberate. The paths start at "states" for a controller with a
    // single implicit layer and at "layers[1]" when layers are written out. A length of 1e39 is
    // valid JSON but lies above the largest float, about 3.4e38, so converting it would give
    // infinity.
    const std::vector<Case> cases = {
        {R"({"states": [)" + ok_state +
             R"(], "transitions": [{"from": "A", "to": "Run", "exit_time": true}]})",
         "transitions[0].to: no state 'Run'"},
        {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 0.5}]}]})",
         "states[0].events[0].op: an event needs"},
        {R"({"states": [{"name": "A", "length": -1}]})", "states[0].length"},
        {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 0.5, "op": "Nope"}]}]})",
         "states[0].events[0].op: no component of this object has an operation 'Nope'"},
        {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 2, "op": "Hide"}]}]})",
         "states[0].events[0].time"},
        {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 0, "op": "Num", "arg": "x"}]}]})",
         "states[0].events[0].arg"},
        {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 0, "op": "Hide", "arg": 1}]}]})",
         "states[0].events[0].arg: 'Hide' takes no argument"},
        {R"({"parameters": {"Run": false}, "states": [)" + ok_state +
             R"(, {"name": "B", "length": 1}],
            "transitions": [{"from": "A", "to": "B", "when": {"Rn": true}}]})",
         "transitions[0].when.Rn: no parameter 'Rn'"},
        {R"({"states": [{"name": "A", "lenght": 1}]})", "states[0].lenght: unknown key"},
        {R"({"states": [{"name": "A", "length": 1, "loop": true}, {"name": "A", "length": 1}]})",
         "states[1].name: two states"},
        {R"({"layers": [{"states": [)" + ok_state +
             R"(]}, {"states": [{"name": "B", "length": 0, "loop": true}]}]})",
         "layers[1].states[0].length: a looping clip"},
        {R"({"states": [)" + ok_state + R"(], "default": "Missing"})",
         "default: no state 'Missing'"},
        {R"("Idle")", "expected a controller object"},
        // Beyond a float: an infinite clip would never end.
        {R"({"states": [{"name": "A", "length": 1e39}]})", "states[0].length: a number of seconds beyond"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        // A controller that loads without error gives "", in which no message can be found, so
        // wrongly accepted data fails here too.
        EXPECT_NE(controller_error(c.controller).find(c.message), std::string::npos)
            << controller_error(c.controller);
    }
}

TEST_F(AnimatorTest, ASetupBuiltInCodeIsCheckedAndAMissingOperationLogsOnce) {
    Animator* a = world().create_object("Coded").add_component<Animator>();
    AnimatorController bad;
    bad.layers.push_back({});
    bad.layers[0].states.push_back({"Spin", -2.0f, true, {}});
    // A refused controller is not installed, not even in part: controller() is still null below.
    EXPECT_FALSE(a->set_controller(bad));
    EXPECT_TRUE(log_.contains(LogLevel::Error, "states[0].length"));
    EXPECT_EQ(a->controller(), nullptr);

    AnimatorController spin;
    spin.layers.push_back({});
    // Unlike scene data, where an unknown operation is a load error, a controller set from code is
    // accepted with one, and the missing operation only shows when the event fires.
    spin.layers[0].states.push_back({"Spin", 0.5f, true, {{0.25f, "Nope", {}}}});
    ASSERT_TRUE(a->set_controller(spin));
    log_.clear();
    steps({0.5f, 0.5f, 0.5f});  // three passes, three events that reach nobody
    EXPECT_EQ(log_.count(LogLevel::Warning), 1);
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "'Nope'"));
    // Each step of 0.5 s is a whole pass, so three steps complete three loops although the event
    // at 0.25 found no receiver each time.
    EXPECT_EQ(a->loops_completed(), 3);
    EXPECT_EQ(world().service<Animation>().animator_count(), 1u);
}

}  // namespace

/*
 * Feeds JSON scenarios to a ScenarioRunner and checks its exit code, its JSON result lines, its
 * summary and its error text. A test passes scenario text to run(), often built by level(), or a
 * path to run_file(); both go through collect(), which makes a new runner and sorts its output
 * into a Result. That runner stays in runner_ until the next run replaces it, so a test can still
 * look into the finished world, its clock or its hash. The small components declared first are
 * registered so that scenes written by the tests can name them.
 */
#include "app/ScenarioRunner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/net/Network.h"
#include "platform/store/SettingsStore.h"
#include "support/WorldFixture.h"

using namespace app;
using testing_support::TempDir;

namespace {

const std::filesystem::path kSource = MECHASHIFT_SOURCE_DIR;

// Asks the program to end on its third frame, like a quit button would.
class QuitSoon : public platform::Behaviour {
public:
    int frames = 0;
    void on_update() override {
        // The comparison is for equality, so quit() is asked for once, even if more frames were to
        // follow.
        if (++frames == 3) world().service<platform::App>().quit();
    }
};

MS_REGISTER_TYPE(QuitSoon);

// Counts its hooks, so a test sees what showing and hiding its object ran.
class Lamp : public platform::Behaviour {
public:
    int creates = 0, enables = 0, disables = 0;
    void on_create() override { ++creates; }
    void on_enable() override { ++enables; }
    void on_disable() override { ++disables; }
    static void describe(platform::Type<Lamp>& t) {
        // Steps reach these counters through the names given here, so a renamed string also has to
        // change in the scenarios below.
        t.field("creates", &Lamp::creates)
            .field("enables", &Lamp::enables)
            .field("disables", &Lamp::disables);
    }
};
MS_REGISTER_TYPE(Lamp);

// Holds references the way game code does: one set in the scene, one left empty.
class Switchboard : public platform::Behaviour {
public:
    // The scene fills lamp from an object path. nothing stays empty until a "set" step writes it,
    // which lets the tests cover both a held and a missing object.
    platform::SceneObject lamp, nothing;
    int count = 0;
    // Flips the object's own flag, not its state in the hierarchy: a lamp switched off itself is
    // switched on again, whatever its parents are.
    void Toggle(platform::SceneObject o) { o.set_active(!o.active_self()); }
    static void describe(platform::Type<Switchboard>& t) {
        t.field("lamp", &Switchboard::lamp)
            .field("nothing", &Switchboard::nothing)
            .field("count", &Switchboard::count)
            .op("Toggle", &Switchboard::Toggle);
    }
};
MS_REGISTER_TYPE(Switchboard);

struct Result {
    int exit = -1;
    // Holds the output lines that start with '{'. A step that cannot be done, such as a press on a
    // hidden button, adds a line here too, while a step that succeeds without checking anything
    // adds none.
    std::vector<Json> lines;  // the JSON lines of the checks
    std::string summary;      // the last line
    std::string err;
};

class Scenarios : public ::testing::Test {
protected:
    Scenarios() { platform::Log::set_stderr(false); }
    ~Scenarios() override { platform::Log::set_stderr(true); }

    // The text is parsed here, before the runner sees it, so it has to be valid JSON; the
    // malformed cases below are wrong in content, not in syntax. The temporary folder is passed
    // along as the scenario's folder.
    Result run(const std::string& text, ScenarioRunner::Options o = {}) {
        return collect(
            [&](ScenarioRunner& r) { return r.run_json(Json::parse(text), temp_.path()); }, o);
    }
    Result run_file(const std::filesystem::path& file) {
        return collect([&](ScenarioRunner& r) { return r.run_file(file); }, {});
    }
    template <typename F>
    Result collect(F&& f, ScenarioRunner::Options o) {
        if (o.scenes_dir.empty()) o.scenes_dir = kSource / "scenes";
        std::ostringstream out, err;
        // Replaces the runner of the previous run, so anything wanted from that one has to be
        // copied out first. The two streams live only as long as this call; afterwards runner_ is
        // for inspecting last_run(), not for running again.
        runner_ = std::make_unique<ScenarioRunner>(o, out, err);
        Result r;
        r.exit = f(*runner_);
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.front() == '{') r.lines.push_back(Json::parse(line));
            // Each line overwrites the one before, so the last line printed is what remains,
            // whether or not it is JSON.
            r.summary = line;
        }
        r.err = err.str();
        return r;
    }
    /// A level-1 scenario on the shipped level scene with these steps.
    static std::string level(const std::string& steps, const std::string& extra = "") {
        // extra goes in just before "steps", so it must be empty or whole members with a closing
        // comma. With R"("dt": 0.05, )" the text reads "scene": "GamePlay", "dt": 0.05, "steps":
        // [...].
        return R"({"settings": {"gameMode": 2, "level": 1, "itemselected": 1}, "scene": "GamePlay", )" +
               extra + R"("steps": [)" + steps + "]}";
    }

    // Declared before runner_ and so destroyed after it: the last run has let go of its files by
    // the time the folder object goes.
    TempDir temp_;
    std::unique_ptr<ScenarioRunner> runner_;
};

// Every shipped example passes; the level-4 win among them checks the panel, 600 coins and the
// unlock of level 5.
TEST_F(Scenarios, ShippedScenariosPass) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSource / "scenarios")) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        const Result r = run_file(entry.path());
        EXPECT_EQ(r.exit, 0) << entry.path() << "\n" << r.err;
        // Requires at least four result lines, so a scenario that checks next to nothing does not
        // count as a pass.
        EXPECT_GT(r.lines.size(), 3u) << entry.path();
        for (const Json& line : r.lines)
            EXPECT_TRUE(line["ok"].get<bool>()) << entry.path() << ": " << line.dump();
        EXPECT_EQ(r.summary, std::to_string(r.lines.size()) + " passed, 0 failed") << entry.path();
    }
    // With no scenario in the folder the loop would check nothing and the test would pass; this
    // makes that a failure.
    EXPECT_GE(files, 1);
    EXPECT_TRUE(std::filesystem::exists(kSource / "scenarios/win_level4.json"));
}

TEST_F(Scenarios, FailedChecksPrintOkFalseWithExpectedAndActualAndExit1) {
    // Seven steps give six lines, because "frames" prints none. Steps are numbered from 1 and that
    // one is counted, so lines[1], the second check, reports step 3. The failures do not stop the
    // run: the steps after them still print their lines.
    const Result r = run(level(R"(
        {"frames": 1},
        {"expect": {"static": "MyGameManager.PlayerHealth", "is": 1000}},
        {"expect": {"static": "MyGameManager.PlayerHealth", "is": 1}},
        {"expect": {"setting": "coins", "is": 5}},
        {"press": "Canvas/PausePanel/Resume"},
        {"expect": {"text": "Canvas/GamePlayPanel/Target", "contains": "99"}},
        {"expect": {"log": "never logged", "is": true}})"));
    EXPECT_EQ(r.exit, ScenarioRunner::kFailed) << r.err;
    // Stops the test here if the count is off, since the checks below index into the lines.
    ASSERT_EQ(r.lines.size(), 6u);
    EXPECT_EQ(r.lines[0]["ok"], true);
    // The whole object is compared, so a key that is missing or added in the output format fails
    // as well.
    EXPECT_EQ(
        r.lines[1],
        Json::parse(
            R"({"step":3,"ok":false,"check":"static MyGameManager.PlayerHealth","expected":1,"actual":1000})"));
    EXPECT_EQ(r.lines[2]["step"], 4);
    EXPECT_EQ(r.lines[2]["actual"], 0);  // the record wrote its defaults when the level loaded
    EXPECT_EQ(r.lines[3]["check"], "press Canvas/PausePanel/Resume");
    // The pause panel exists but is not showing, so the press is a failed check with exit 1. A
    // path with no object behind it is a malformed scenario instead, as the next test shows.
    EXPECT_EQ(r.lines[3]["actual"], "hidden");
    // For a failed "contains", actual carries the whole text found, not just the part that was
    // looked for.
    EXPECT_EQ(r.lines[4]["actual"], "1500");
    EXPECT_EQ(r.lines[5]["ok"], false);
    EXPECT_EQ(r.summary, "1 passed, 5 failed");
}

// Each case is a scenario that must be refused with exit 2 and an error that says where the
// mistake is. The steps open with a valid {"frames": 1}, so a faulty step is number 2 in its
// message; mistakes in config, settings or dt name the key instead. Only part of the message is
// matched, so text around it may change.
TEST_F(Scenarios, MalformedScenariosExit2NamingTheStep) {
    struct Case {
        const char* steps;
        const char* extra;
        const char* message;
    };
    const Case cases[] = {
        {R"({"frames": 1}, {"call": "GameManager", "component": "MyGameManager", "op": "LevelPoint", "argh": 1})",
         "", "step 2 (call): unknown key 'argh'"},
        {R"({"frames": 1}, {"jump": 3})", "", "step 2: unknown key 'jump'"},
        {R"({"frames": 1}, {"press": "Canvas/NoSuchPanel/Ok"})", "",
         "step 2 (press): no object at 'Canvas/NoSuchPanel/Ok'"},
        {R"({"frames": 1}, {"expect": {"field": "GameManager", "component": "MyGameManager", "name": "noSuchField", "is": 1}})",
         "", "step 2 (expect): no registered field 'noSuchField' of MyGameManager"},
        {R"({"frames": 1}, {"expect": {"field": "GameManager", "component": "MyGameManager", "name": "TimeForEachLevel[12]", "is": 1}})",
         "", "step 2 (expect): index 12 is outside the 10 element(s)"},
        {R"({"frames": 1}, {"expect": {"static": "MyGameManager.GameEnd", "is": 1}})", "",
         "step 2 (expect): wrong kind: static MyGameManager.GameEnd holds bool"},
        {R"({"frames": 1}, {"set": {"static": "MyGameManager.PlayerHealth", "value": "lots"}})", "",
         "step 2 (set): wrong kind: MyGameManager.PlayerHealth holds int"},
        {R"({"frames": 1}, {"call": "GameManager", "component": "MyGameManager", "op": "LevelPoint"})",
         "", "step 2 (call): MyGameManager.LevelPoint takes an argument"},
        {R"({"frames": 1}, {"call_static": "Nobody.Works"})", "",
         "step 2 (call_static): no game class 'Nobody'"},
        {R"({"frames": 1}, {"ad": {"network": "A", "event": "native_arrived"}})", "",
         "step 2 (ad): ad network A has no event 'native_arrived'"},
        {R"({"frames": 1})", R"("config": {"ping_ms": -5}, )",
         "'config.ping_ms': expected milliseconds"},
        {R"({"frames": 1})", R"("config": {"ping_ms": "slow"}, )",
         "'config.ping_ms': expected milliseconds"},
        {R"({"frames": 1})", R"("config": {"remote": {"BannerView": "yes"}}, )",
         "config.remote.BannerView"},
        {R"({"frames": 1})", R"("dt": 0.5, )", "'dt': seconds per frame"},
        // Numbers a float cannot hold would reach the game as infinities.
        {R"({"frames": 1}, {"axis": {"Horizontal": 1e300}})", "",
         "step 2 (axis): axis 'Horizontal' takes a number within a float's range"},
        {R"({"frames": 1})", R"("settings": {"sound": 1e300}, )",
         "'settings.sound': a number beyond the range of a float"},
    };
    for (const Case& c : cases) {
        const Result r = run(level(c.steps, c.extra));
        EXPECT_EQ(r.exit, ScenarioRunner::kMalformed) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos)
            << "wanted: " << c.message << "\ngot: " << r.err;
    }
    // A settings value of the wrong kind for a key of the progress record.
    const Result r = run(R"({"settings": {"coins": 1.5}, "scene": "GamePlay", "steps": []})");
    // The step list is empty, so the refusal can only come from the setting: coins is a
    // whole-number key and 1.5 is not whole.
    EXPECT_EQ(r.exit, ScenarioRunner::kMalformed);
    EXPECT_NE(r.err.find("'settings.coins': a whole-number key"), std::string::npos) << r.err;
}

TEST_F(Scenarios, FramesAndSecondsRunWhileTheClockIsFrozen) {
    const Result r = run(level(R"(
        {"seconds": 1},
        {"call": "GameManager", "component": "MyGameManager", "op": "btn_pause"},
        {"frames": 3},
        {"seconds": 0.5},
        {"expect": {"field": "GameManager", "component": "MyGameManager", "name": "myTime", "near": 89, "tol": 0.001}})",
                               R"("dt": 0.05, )"));
    EXPECT_EQ(r.exit, 0) << r.err;
    const platform::World& w = runner_->last_run()->world();
    // At 0.05 s a frame, 1 s is 20 frames and 0.5 s is 10, with 3 asked for directly: 33 in all.
    // "seconds" is therefore turned into frames by dt and not by the game clock, which btn_pause
    // stops; waiting on that clock would never end.
    EXPECT_EQ(runner_->last_run()->frames(), 20 + 3 + 10);
    EXPECT_EQ(w.clock().frame_count(), 33);
    // Only the 20 frames before the pause moved the clock, 20 × 0.05 = 1.0. The 13 after it
    // counted as frames but added no time, and myTime stays at 89 for the same reason.
    EXPECT_NEAR(w.clock().time(), 1.0, 1e-4);
    EXPECT_EQ(w.clock().time_scale(), 0.0f);
}

TEST_F(Scenarios, SameScenarioSameSeedSameStateFrameForFrame) {
    const std::string steps = R"(
        {"seconds": 3.2},
        {"axis": {"Horizontal": 1.0}}, {"button": "Fire1", "do": "hold"}, {"key": "E"},
        {"call": "GameManager", "component": "MyGameManager", "op": "LevelPoint", "arg": 250},
        {"seconds": 2})";
    ScenarioRunner::Options o;
    o.hash = true;
    const Result a = run(level(steps), o);
    // Taken now because the next run() replaces the runner this hash belongs to.
    const uint64_t first = runner_->last_run()->run_hash();
    const Result b = run(level(steps), o);
    const uint64_t second = runner_->last_run()->run_hash();
    EXPECT_EQ(a.exit, 0);
    EXPECT_EQ(b.exit, 0);
    // Without this, two runs that both left the hash at zero would pass as equal.
    EXPECT_NE(first, 0u);
    EXPECT_EQ(first, second);
    // The digest sees the game: one more kill is another run.
    run(level(
            steps +
            R"(, {"call": "GameManager", "component": "MyGameManager", "op": "LevelPoint", "arg": 250}, {"frames": 1})"),
        o);
    const uint64_t other = runner_->last_run()->run_hash();
    // The comparison run gets the extra frame as well, so both have the same length and differ
    // only by the LevelPoint call.
    run(level(steps + R"(, {"frames": 1})"), o);
    EXPECT_NE(other, runner_->last_run()->run_hash());
}

TEST_F(Scenarios, ARunPastItsTimeLimitStopsWithExit3) {
    ScenarioRunner::Options o;
    // The limit falls in the middle of the first step, which asks for 2 s at 0.1 s a frame. The
    // check after it is never reached, which is why no result line is expected.
    o.limit_s = 1.0;
    const Result r =
        run(level(R"({"seconds": 2}, {"expect": {"scene": "GamePlay"}})", R"("dt": 0.1, )"), o);
    EXPECT_EQ(r.exit, ScenarioRunner::kUnfinished);
    EXPECT_NE(r.err.find("step 1 (seconds): the run has not ended after 1 s"), std::string::npos)
        << r.err;
    EXPECT_TRUE(r.lines.empty());
    // However far a step reaches, the limit ends it.
    EXPECT_EQ(run(level(R"({"seconds": 1e300})", R"("dt": 0.1, )"), o).exit,
              ScenarioRunner::kUnfinished);
}

TEST_F(Scenarios, AQuitFromTheGameEndsTheRunAndSkipsTheRest) {
    const auto scene = temp_.write("quit.scene.json", R"({"scene": "Quit", "objects": [
        {"name": "Quitter", "components": [{"type": "QuitSoon"}]}]})");
    const Result r = run(R"({"scene": ")" + scene.string() + R"(", "steps": [
        {"expect": {"scene": "elsewhere"}}, {"frames": 10}, {"expect": {"scene": "nowhere"}}]})");
    EXPECT_EQ(r.exit, 1);  // the first check failed before the quit; nothing hides that
    // QuitSoon asks to quit on its third update, so the "frames" step ends after 3 of its 10
    // frames.
    EXPECT_EQ(runner_->last_run()->frames(), 3);
    // Only the check before the quit printed a line; the skipped "nowhere" check counts neither as
    // passed nor as failed.
    EXPECT_EQ(r.lines.size(), 1u);
    EXPECT_NE(r.err.find("asked to quit during step 2 (frames)"), std::string::npos) << r.err;
}

// "@Type" finds an inactive object by the component it carries; a field stands for the object
// it holds; "activate" shows and hides as the game does, hooks included before the next step.
TEST_F(Scenarios, ObjectsByTypeOrByFieldAndActivateRunsTheHooks) {
    // There are two lamps, one at the top level and one under the hidden Shed. "@Lamp" has to pick
    // the nested one: the first check wants an inactive object, and the top-level lamp is showing.
    // The nested lamp is not switched off itself, so "active" must take its parents into account.
    const auto scene = temp_.write("lamps.scene.json", R"({"scene": "Lamps", "objects": [
        {"name": "Board", "components": [{"type": "Switchboard", "fields": {"lamp": "Board/Shed/Lamp"}}],
         "children": [{"name": "Shed", "active": false, "children": [
            {"name": "Lamp", "components": [{"type": "Lamp"}]}]}]},
        {"name": "Lamp", "components": [{"type": "Lamp"}]}]})");
    // An object reference in JSON form, spliced in below where a plain path could stand. It is
    // resolved through Board's lamp field.
    const std::string lamp =
        R"({"field": "@Switchboard", "component": "Switchboard", "name": "lamp"})";
    // No step here runs a frame, so the hook counts change through "activate" alone. Showing Shed
    // takes creates and enables from 0 to 1, hiding the lamp takes disables to 1, and Toggle then
    // finds the lamp's own flag off and turns it on.
    const Result r = run(R"({"scene": ")" + scene.string() + R"(", "steps": [
        {"expect": {"active": "@Lamp", "is": false}},
        {"expect": {"field": "@Lamp", "component": "Lamp", "name": "creates", "is": 0}},
        {"activate": "Board/Shed", "value": true},
        {"expect": {"field": )" +
                         lamp + R"(, "component": "Lamp", "name": "enables", "is": 1}},
        {"expect": {"field": "@Lamp", "component": "Lamp", "name": "creates", "is": 1}},
        {"activate": )" + lamp +
                         R"(, "value": false},
        {"expect": {"field": "Board/Shed/Lamp", "component": "Lamp", "name": "disables", "is": 1}},
        {"call": "@Switchboard", "component": "Switchboard", "op": "Toggle", "arg": "@Lamp"},
        {"expect": {"active": )" +
                         lamp + R"(, "is": true}},
        {"set": {"field": "Board", "component": "Switchboard", "name": "nothing", "value": )" +
                         lamp + R"(}},
        {"expect": {"field": "Board", "component": "Switchboard", "name": "nothing", "is": "Board/Shed/Lamp"}}]})");
    EXPECT_EQ(r.exit, 0) << r.err;
    for (const Json& line : r.lines) EXPECT_TRUE(line["ok"].get<bool>()) << line.dump();
    // The seven "expect" steps each print a line; the two "activate" steps, the "call" and the
    // "set" succeed and print nothing.
    EXPECT_EQ(r.lines.size(), 7u);
    EXPECT_EQ(r.lines[2]["check"], "field @Switchboard Switchboard.lamp Lamp.enables");
}

TEST_F(Scenarios, FilesOfTheDataFolderAndThePromotionsLogsAreChecked) {
    const auto scene = temp_.write("promo.scene.json", R"({"scene": "Promo", "objects": [
        {"name": "Promo", "components": [{"type": "SelfCrossPromotionHandler"}]}]})");
    temp_.write("data/SelfCrossPromo.json", R"({"Version": 2, "AppsList-Andr)");  // damaged
    ScenarioRunner::Options o;
    o.data_dir = temp_.path() / "data";
    // For a file, "is" with true or false asks whether it exists, while "is" with text compares
    // its content. The damaged file is still there with its text after two frames, so the closing
    // comparison with "{}" is the one check meant to fail.
    const Result r = run(R"({"scene": ")" + scene.string() + R"(", "steps": [
        {"frames": 2},
        {"expect": {"file": "SelfCrossPromo.json", "is": true}},
        {"expect": {"file": "SelfCrossPromo.json", "contains": "\"Version\": 2"}},
        {"expect": {"file": "SelfCrossPromo_0.png", "is": false}},
        {"expect": {"log": "SelfCrossPromo: Json parse error"}},
        {"expect": {"log": "SelfCrossPromo: desciptor is NULL"}},
        {"expect": {"file": "SelfCrossPromo.json", "is": "{}"}}]})",
                         o);
    EXPECT_EQ(r.exit, 1) << r.err;
    ASSERT_EQ(r.lines.size(), 6u);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(r.lines[i]["ok"].get<bool>()) << r.lines[i].dump();
    EXPECT_FALSE(r.lines[5]["ok"].get<bool>());
    EXPECT_EQ(r.lines[5]["check"], "file SelfCrossPromo.json");

    // A path that leads out of the data folder makes the scenario malformed; it is not reported as
    // a file that was not found.
    const Result outside = run(R"({"scene": ")" + scene.string() + R"(", "steps": [
        {"expect": {"file": "../settings.db", "is": true}}]})",
                               o);
    EXPECT_EQ(outside.exit, 2);
    EXPECT_NE(outside.err.find("not a name in the data folder"), std::string::npos) << outside.err;
}

TEST_F(Scenarios, AFieldThatHoldsNoObjectIsAFailedStepNamingTheField) {
    const auto scene = temp_.write("board.scene.json", R"({"scene": "Board", "objects": [
        {"name": "Board", "components": [{"type": "Switchboard"}]}]})");
    const std::string nothing =
        R"({"field": "Board", "component": "Switchboard", "name": "nothing"})";
    // The field exists but holds no object, so the three steps that use it fail and the run goes
    // on to the last check, which passes. Lamp registers no operation "Nothing", yet the second
    // step is a failure and not a malformed call: the empty reference is reported before the
    // operation matters.
    const Result r = run(R"({"scene": ")" + scene.string() + R"(", "steps": [
        {"activate": )" + nothing +
                         R"(, "value": true},
        {"call": )" + nothing +
                         R"(, "component": "Lamp", "op": "Nothing"},
        {"expect": {"active": )" +
                         nothing + R"(, "is": true}},
        {"expect": {"field": "Board", "component": "Switchboard", "name": "count", "is": 0}}]})");
    EXPECT_EQ(r.exit, ScenarioRunner::kFailed) << r.err;
    ASSERT_EQ(r.lines.size(), 4u);
    EXPECT_EQ(r.lines[0],
              Json::parse(R"({"step":1,"ok":false,"check":"activate Board Switchboard.nothing",
        "expected":"an object in Board Switchboard.nothing","actual":null})"));
    EXPECT_EQ(r.lines[1]["ok"], false);
    EXPECT_EQ(r.lines[2]["check"], "active Board Switchboard.nothing");
    EXPECT_EQ(r.lines[2]["ok"], false);
    EXPECT_EQ(r.summary, "1 passed, 3 failed");

    // What does not exist at all is a malformed scenario, as a wrong path is.
    struct Case {
        const char* object;
        const char* message;
    };
    // Lamp is a registered type that no object in this scene carries, so its message differs from
    // the one for an unknown type. The last three cases are wrong in the reference itself: a field
    // that is not an object, a missing name and a misspelled key.
    const Case cases[] = {
        {R"("@NoSuchType")", "step 1 (activate): no game class 'NoSuchType'"},
        {R"("@Lamp")", "step 1 (activate): no object carries a Lamp component"},
        {R"({"field": "Board", "component": "Switchboard", "name": "count"})",
         "the field Board Switchboard.count holds int, not an object"},
        {R"({"field": "Board", "component": "Switchboard"})", "\"name\" as non-empty text"},
        {R"({"field": "Board", "component": "Switchboard", "name": "lamp", "nmae": 1})",
         "unknown key 'nmae'"},
    };
    for (const Case& c : cases) {
        const Result bad = run(R"({"scene": ")" + scene.string() + R"(", "steps": [
            {"activate": )" + std::string(c.object) +
                               R"(, "value": true}]})");
        EXPECT_EQ(bad.exit, ScenarioRunner::kMalformed) << c.message;
        EXPECT_NE(bad.err.find(c.message), std::string::npos)
            << "wanted: " << c.message << "\ngot: " << bad.err;
    }
}

TEST_F(Scenarios, ConfigReachesTheGameBeforeTheSceneLoads) {
    // BannerView is already true after a single frame and no step sets it, so the value has to
    // come from the config.
    const Result r = run(level(
        R"({"frames": 1}, {"expect": {"static": "AdsIds_Zorv.BannerView", "is": true}})",
        R"("config": {"network": "none", "remote": {"BannerView": true}, "device_model": "Pixel 7"}, )"));
    EXPECT_EQ(r.exit, 0) << r.err;
    platform::World& w = runner_->last_run()->world();
    EXPECT_EQ(w.service<platform::Network>().reachability(), platform::Reachability::NotReachable);
    EXPECT_EQ(w.service<platform::App>().device_model(), "Pixel 7");
    // The rest of the deployment config is kept.
    EXPECT_EQ(w.service<platform::App>().config().remote_value("AdsOn"),
              platform::RemoteValue(true));
}

TEST_F(Scenarios, SettingsFollowTheirKindAndAGivenDataFolderKeepsThem) {
    // custom is not a key of the progress record, yet it is accepted and keeps its fraction,
    // unlike coins, which takes whole numbers only.
    const Result r =
        run(R"({"settings": {"sound": 1, "coins": 250, "unlockedItems": "0,2", "custom": 0.25},
        "scene": "GamePlay", "steps": [
        {"expect": {"setting": "sound", "is": 1.0}}, {"expect": {"setting": "coins", "is": 250}},
        {"expect": {"setting": "unlockedItems", "contains": ",2"}}, {"expect": {"setting": "custom", "near": 0.25}}]})",
            {.scenes_dir = kSource / "scenes", .data_dir = temp_.path() / "data"});
    EXPECT_EQ(r.exit, 0) << r.err;
    runner_.reset();  // the store is saved and closed with the run
    // Opens the store file afresh from the given folder, so the values read below come from what
    // the run saved and not from its memory.
    platform::SettingsStore store(temp_.path() / "data" / platform::SettingsStore::file_name);
    EXPECT_EQ(store.get_float("sound", 0.0f), 1.0f);  // a float key, though the file wrote 1
    EXPECT_EQ(store.get_int("coins", 0), 250);
}

}  // namespace

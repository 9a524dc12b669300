// The real `mechashift` program: options, exit codes, reports, and where it keeps its data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "platform/store/SettingsStore.h"
#include "support/ProgramRun.h"
#include "support/WorldFixture.h"

namespace {

// Root of the source tree, handed in by the build as a macro; the scenario that must win is read
// from below it.
const std::filesystem::path kSource = MECHASHIFT_SOURCE_DIR;

using testing_support::Ran;

// Each TEST_F gets a fresh Program, so a fresh temporary folder with its own empty data home.
// Tests go through run(), which starts the real binary with its environment pointed into that
// folder, then read exit code and output. Anything a child writes to the player's usual places
// therefore lands where player_folder_untouched() can see it.
class Program : public ::testing::Test {
protected:
    // The data home must exist beforehand, because is_empty() throws on a missing path. The "home"
    // folder is deliberately not created: its mere existence later means that a child wrote there.
    Program() { std::filesystem::create_directories(xdg()); }

    /// The player's data home of the child: must stay empty for every headless command.
    std::filesystem::path xdg() const { return temp_.path() / "xdg"; }

    // HOME is redirected along with XDG_DATA_HOME, so a program that ignores the latter and falls
    // back to the home folder is caught too, and the developer's own saves stay out of reach.
    Ran run(const std::vector<std::string>& args) {
        return testing_support::run_program(
            MECHASHIFT_PROGRAM, args,
            {"XDG_DATA_HOME=" + xdg().string(), "HOME=" + (temp_.path() / "home").string()},
            temp_.path());
    }
    // The two folders are judged differently: xdg() exists from the start and must have no
    // entries, while "home" must not have appeared at all.
    bool player_folder_untouched() const {
        return std::filesystem::is_empty(xdg()) && !std::filesystem::exists(temp_.path() / "home");
    }

    testing_support::TempDir temp_;
};

TEST_F(Program, HelpOnEveryCommandExits0) {
    // The first element spells out its type because the loop's list type is deduced from it; the
    // bare brace lists after it cannot supply one.
    for (std::vector<std::string> args : {std::vector<std::string>{"--help"},
                                          {"run", "--help"},
                                          {"play", "--help"},
                                          {"check-scenes", "--help"},
                                          {"demo", "--help"}}) {
        const Ran r = run(args);
        EXPECT_EQ(r.exit, 0) << args[0];
        EXPECT_NE(r.out.find("Usage"), std::string::npos) << r.out;
    }
    // A general usage text would satisfy the loop above, so this asks for an option that belongs
    // to play itself.
    EXPECT_NE(run({"play", "--help"}).out.find("--autoplay"), std::string::npos);
}

TEST_F(Program, AWindowWithoutADisplayFallsBackToTheHeadlessReport) {
    // Only the presence of the variable counts, so even an empty DISPLAY skips the test.
    // GTEST_SKIP returns at once and the program is not started.
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "a display is available here";
    // Asking for a window is not fatal when --autoplay can still play the level: the notice goes
    // to stderr, the usual report to stdout, and the exit code stays 0.
    const Ran r = run({"play", "--mode", "2", "--level", "1", "--character", "1", "--autoplay",
                       "--window", "--dt", "0.05"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_NE(r.err.find("no display for a window"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("outcome"), std::string::npos) << r.out;
}

TEST_F(Program, AScreenshotWithoutADisplayFailsInsteadOfPlayingHeadless) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "a display is available here (the window tests take screenshots)";
    const auto shot = temp_.path() / "shot.png";
    // A screenshot has no headless substitute, so here the missing display is a failure. The exit
    // code is 1, not the 2 of a usage error, since the arguments themselves are valid and the
    // target folder exists.
    const Ran r = run({"--screenshot", shot.string(), "--frames", "2"});
    EXPECT_EQ(r.exit, 1) << r.err;
    EXPECT_NE(r.err.find("no display for a window, so nothing was rendered"), std::string::npos)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(shot));
    EXPECT_TRUE(player_folder_untouched());
}

TEST_F(Program, BadFlagsAndValuesExit2WithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Most rows break one rule in an otherwise plausible command, so the message shows which rule
    // fired. Levels 0 and 11 lie just outside 1 to 10. "E@1" is well formed but refused for lack
    // of a window, while "Go" and "E@-2" come with --window so that their syntax is what fails.
    const std::vector<Case> cases = {
        {{"--bogus"}, "--bogus"},
        {{"play", "--mode", "9", "--level", "1", "--character", "1", "--autoplay"}, "--mode"},
        {{"play", "--mode", "2", "--level", "0", "--character", "1", "--autoplay"}, "--level"},
        {{"play", "--mode", "2", "--level", "1", "--character", "x", "--autoplay"}, "--character"},
        {{"play", "--mode", "2", "--level", "1", "--character", "1", "--autoplay", "--dt", "5"},
         "--dt"},
        {{"play", "--mode", "2", "--level", "11", "--character", "1", "--autoplay"},
         "beyond the 10 levels"},
        {{"play", "--mode", "2", "--level", "1", "--character", "1", "--touch"},
         "requires --autoplay"},
        {{"play", "--mode", "2", "--level", "1", "--character", "1", "--from-menu"},
         "requires --autoplay"},
        {{"play", "--mode", "2", "--level", "1", "--character", "1", "--autoplay", "--from-menu",
          "--window"},
         "excludes"},
        {{"run"}, "scenario"},
        {{"run", "no-such-file.json"}, "no-such-file.json"},
        {{"play", "--mode", "2", "--level", "1", "--character", "1", "--screenshot",
          "no-such-folder/shot.png", "--frames", "3"},
         "no folder 'no-such-folder' for the screenshot"},
        {{"--screenshot", "shot.png", "--frames", "0"}, "--frames"},
        {{"--frames", "-2"}, "--frames"},
        {{"--screenshot", "/tmp"}, "is a folder"},
        {{"check-scenes", "--screenshot", "shot.png"}, "go with play or with no command"},
        {{"--headless", "--frames", "3"}, "drop --headless"},
        {{"play", "--mode", "2", "--level", "1", "--character", "1", "--autoplay", "--press", "E@1"},
         "act in the window"},
        {{"play", "--mode", "2", "--level", "1", "--character", "1", "--window", "--call", "Go"},
         "is not NAME@SECONDS"},
        {{"play", "--mode", "2", "--level", "1", "--character", "1", "--window", "--press", "E@-2"},
         "is not a time in seconds"},
    };
    for (const Case& c : cases) {
        const Ran r = run(c.args);
        EXPECT_EQ(r.exit, 2) << c.message << "\n" << r.err;
        // Both streams are searched, so a row does not fix which of them carries the message.
        EXPECT_NE((r.err + r.out).find(c.message), std::string::npos)
            << "wanted: " << c.message << "\ngot: " << r.err;
    }
    // One look after the loop covers all the rows, since they share this fixture's folders and a
    // stray file from an early row would still be there.
    EXPECT_TRUE(player_folder_untouched());
}

TEST_F(Program, PlayWritesTheRecordAndReportsTheOutcome) {
    // The test only names this folder; creating it is left to the program.
    const auto data = temp_.path() / "data";
    const Ran r = run({"play", "--mode", "2", "--level", "2", "--character", "4", "--autoplay",
                       "--dt", "0.05", "--data-dir", data.string()});
    ASSERT_EQ(r.exit, 0) << r.err;
    // Any of the three endings is accepted, so the bot need not win for the test to pass.
    EXPECT_TRUE(
        std::regex_search(r.out, std::regex(R"(outcome +(level complete|game over|time up) )")))
        << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(score +\d+ / 2000)"))) << r.out;
    // The data folder is new, so the record starts from its defaults: 0 coins here and levelUnlock
    // 1 below. Only the values after the arrow depend on how the run went.
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(coins +0 -> \d+)"))) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(unlock +levelUnlock 1 -> \d+)"))) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(frames +\d+)"))) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(wall time +[0-9.]+ s \(\d+x real time\))")))
        << r.out;
    // Opened after the child has exited, so this reads what really reached the disk. The fallback
    // 0 differs from each expected value, so a missing key fails as surely as a wrong one.
    platform::SettingsStore store(data / platform::SettingsStore::file_name);
    EXPECT_EQ(store.get_int("gameMode", 0), 2);
    EXPECT_EQ(store.get_int("level", 0), 2);
    EXPECT_EQ(store.get_int("itemselected", 0), 4);
    EXPECT_TRUE(player_folder_untouched());
}

TEST_F(Program, RunAndPlayKeepToATemporaryFolderThatIsRemoved) {
    const Ran play = run(
        {"play", "--mode", "3", "--level", "1", "--character", "2", "--autoplay", "--dt", "0.1"});
    ASSERT_EQ(play.exit, 0) << play.err;
    std::smatch m;
    // The match keeps iterators into play.out, so that string must stay alive and unchanged while
    // m is read. \S+ stops at the first space, which leaves group 1 holding just the path.
    ASSERT_TRUE(
        std::regex_search(play.out, m, std::regex(R"(data folder +(\S+) \(temporary, removed\))")))
        << play.out;
    EXPECT_FALSE(std::filesystem::exists(m[1].str()));
    EXPECT_EQ(run({"run", (kSource / "scenarios/win_level4.json").string()}).exit, 0);
    EXPECT_TRUE(player_folder_untouched());
}

TEST_F(Program, RunExitCodesFollowTheChecks) {
    // The check is valid but false, as PlayerHealth is 1000 after one frame and not 5: that is
    // exit 1. The malformed scenario below names a static that does not exist, so its check cannot
    // be evaluated: that is exit 2.
    const auto failing = temp_.write("failing.json", R"({"scene": "GamePlay", "steps": [
        {"frames": 1}, {"expect": {"static": "MyGameManager.PlayerHealth", "is": 5}}]})");
    const auto malformed = temp_.write("malformed.json", R"({"scene": "GamePlay", "steps": [
        {"frames": 1}, {"expect": {"static": "MyGameManager.NoSuchStatic", "is": 5}}]})");
    const Ran f = run({"run", failing.string()});
    EXPECT_EQ(f.exit, 1);
    // Compared as literal text, so the key order and spacing of the report line are fixed by this
    // test. Steps count from 1, which makes the expect, second in the list, step 2.
    EXPECT_NE(
        f.out.find(
            R"({"step":2,"ok":false,"check":"static MyGameManager.PlayerHealth","expected":5,"actual":1000})"),
        std::string::npos)
        << f.out;
    EXPECT_NE(f.out.find("0 passed, 1 failed"), std::string::npos);
    const Ran m = run({"run", malformed.string()});
    EXPECT_EQ(m.exit, 2);
    EXPECT_NE(m.err.find("step 2 (expect): no registered static 'NoSuchStatic'"), std::string::npos)
        << m.err;
}

TEST_F(Program, TheSameSeedPlaysTheSameRunFrameForFrame) {
    // Without --data-dir each run gets its own temporary folder, so the second does not start from
    // progress saved by the first.
    const std::vector<std::string> args = {"play",        "--mode", "2",          "--level", "1",
                                           "--character", "1",      "--autoplay", "--dt",    "0.1",
                                           "--seed",      "7",      "--hash"};
    const std::regex hash(R"(run hash +([0-9a-f]{16}))");
    std::smatch a, b;
    const Ran first = run(args), second = run(args);
    // These must be ASSERTs: without a match both captures would be empty strings, and the
    // comparison below would pass on two missing hashes.
    ASSERT_TRUE(std::regex_search(first.out, a, hash)) << first.out;
    ASSERT_TRUE(std::regex_search(second.out, b, hash)) << second.out;
    EXPECT_EQ(a[1].str(), b[1].str());
}

TEST_F(Program, CheckScenesPassesTheShippedScenesAndFailsABrokenOne) {
    EXPECT_EQ(run({"check-scenes"}).exit, 0);
    // build.json lists the scene by name and the scene itself sits beside it as NAME.scene.json.
    // Its only defect is a component type that is not known, which the report has to name.
    temp_.write("scenes/build.json", R"({"scenes": ["Broken"]})");
    temp_.write("scenes/Broken.scene.json", R"({"scene": "Broken", "objects": [
        {"name": "A", "components": [{"type": "NoSuchBehaviour"}]}]})");
    const Ran r = run({"check-scenes", "--scenes-dir", (temp_.path() / "scenes").string()});
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.out.find("NoSuchBehaviour"), std::string::npos) << r.out;
}

}  // namespace

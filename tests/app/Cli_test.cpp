// The real `mechashift` program: options, exit codes, reports, and where it keeps its data.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/store/SettingsStore.h"
#include "support/WorldFixture.h"

extern char** environ;

namespace {

const std::filesystem::path kSource = MECHASHIFT_SOURCE_DIR;

struct Ran {
    int exit = -1;
    std::string out, err;
};

class Program : public ::testing::Test {
protected:
    Program() { std::filesystem::create_directories(xdg()); }

    /// The player's data home of the child: must stay empty for every headless command.
    std::filesystem::path xdg() const { return temp_.path() / "xdg"; }

    Ran run(std::vector<std::string> args) {
        args.insert(args.begin(), MECHASHIFT_PROGRAM);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env_text = {"XDG_DATA_HOME=" + xdg().string(),
                                             "HOME=" + (temp_.path() / "home").string()};
        for (char** e = environ; *e; ++e)
            if (!std::string_view(*e).starts_with("XDG_DATA_HOME=") &&
                !std::string_view(*e).starts_with("HOME="))
                env_text.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env_text) envp.push_back(e.data());
        envp.push_back(nullptr);

        const auto out = temp_.path() / "out.txt", err = temp_.path() / "err.txt";
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        Ran r;
        if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&fa);
        r.out = slurp(out);
        r.err = slurp(err);
        return r;
    }
    static std::string slurp(const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool player_folder_untouched() const {
        return std::filesystem::is_empty(xdg()) && !std::filesystem::exists(temp_.path() / "home");
    }

    testing_support::TempDir temp_;
};

TEST_F(Program, HelpOnEveryCommandExits0) {
    for (std::vector<std::string> args : {std::vector<std::string>{"--help"},
                                          {"run", "--help"},
                                          {"play", "--help"},
                                          {"check-scenes", "--help"},
                                          {"demo", "--help"}}) {
        const Ran r = run(args);
        EXPECT_EQ(r.exit, 0) << args[0];
        EXPECT_NE(r.out.find("Usage"), std::string::npos) << r.out;
    }
    EXPECT_NE(run({"play", "--help"}).out.find("--autoplay"), std::string::npos);
}

TEST_F(Program, AWindowWithoutADisplayFallsBackToTheHeadlessReport) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "a display is available here";
    const Ran r = run({"play", "--mode", "2", "--level", "1", "--character", "1", "--autoplay",
                       "--window", "--dt", "0.05"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_NE(r.err.find("no display for a window"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("outcome"), std::string::npos) << r.out;
}

TEST_F(Program, BadFlagsAndValuesExit2WithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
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
        {{"run"}, "scenario"},
        {{"run", "no-such-file.json"}, "no-such-file.json"},
    };
    for (const Case& c : cases) {
        const Ran r = run(c.args);
        EXPECT_EQ(r.exit, 2) << c.message << "\n" << r.err;
        EXPECT_NE((r.err + r.out).find(c.message), std::string::npos)
            << "wanted: " << c.message << "\ngot: " << r.err;
    }
    EXPECT_TRUE(player_folder_untouched());
}

TEST_F(Program, PlayWritesTheRecordAndReportsTheOutcome) {
    const auto data = temp_.path() / "data";
    const Ran r = run({"play", "--mode", "2", "--level", "2", "--character", "4", "--autoplay",
                       "--dt", "0.05", "--data-dir", data.string()});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(
        std::regex_search(r.out, std::regex(R"(outcome +(level complete|game over|time up) )")))
        << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(score +\d+ / 2000)"))) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(coins +0 -> \d+)"))) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(unlock +levelUnlock 1 -> \d+)"))) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(frames +\d+)"))) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(wall time +[0-9.]+ s \(\d+x real time\))")))
        << r.out;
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
    ASSERT_TRUE(
        std::regex_search(play.out, m, std::regex(R"(data folder +(\S+) \(temporary, removed\))")))
        << play.out;
    EXPECT_FALSE(std::filesystem::exists(m[1].str()));
    EXPECT_EQ(run({"run", (kSource / "scenarios/win_level4.json").string()}).exit, 0);
    EXPECT_TRUE(player_folder_untouched());
}

TEST_F(Program, RunExitCodesFollowTheChecks) {
    const auto failing = temp_.write("failing.json", R"({"scene": "GamePlay", "steps": [
        {"frames": 1}, {"expect": {"static": "MyGameManager.PlayerHealth", "is": 5}}]})");
    const auto malformed = temp_.write("malformed.json", R"({"scene": "GamePlay", "steps": [
        {"frames": 1}, {"expect": {"static": "MyGameManager.NoSuchStatic", "is": 5}}]})");
    const Ran f = run({"run", failing.string()});
    EXPECT_EQ(f.exit, 1);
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
    const std::vector<std::string> args = {"play",        "--mode", "2",          "--level", "1",
                                           "--character", "1",      "--autoplay", "--dt",    "0.1",
                                           "--seed",      "7",      "--hash"};
    const std::regex hash(R"(run hash +([0-9a-f]{16}))");
    std::smatch a, b;
    const Ran first = run(args), second = run(args);
    ASSERT_TRUE(std::regex_search(first.out, a, hash)) << first.out;
    ASSERT_TRUE(std::regex_search(second.out, b, hash)) << second.out;
    EXPECT_EQ(a[1].str(), b[1].str());
}

TEST_F(Program, CheckScenesPassesTheShippedScenesAndFailsABrokenOne) {
    EXPECT_EQ(run({"check-scenes"}).exit, 0);
    temp_.write("scenes/build.json", R"({"scenes": ["Broken"]})");
    temp_.write("scenes/Broken.scene.json", R"({"scene": "Broken", "objects": [
        {"name": "A", "components": [{"type": "NoSuchBehaviour"}]}]})");
    const Ran r = run({"check-scenes", "--scenes-dir", (temp_.path() / "scenes").string()});
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.out.find("NoSuchBehaviour"), std::string::npos) << r.out;
}

}  // namespace

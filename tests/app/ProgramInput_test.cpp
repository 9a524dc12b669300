// The real `mechashift` program on outside input it must refuse: numbers on the command line
// beyond what their option holds, and a data folder another running program holds (a holder in
// a child process, SIGKILL to show that a dead holder blocks nothing).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/DataFolder.h"
#include "app/DataFolderLock.h"
#include "support/TempDir.h"

// run_program() hands this to posix_spawn, so the child inherits the test's own environment;
// unlike a spawn with a null environment, variables such as HOME stay set.
extern char** environ;

namespace {

const std::filesystem::path kSource = MECHASHIFT_SOURCE_DIR;

// A child process that holds the folder's lock until it is killed. Returns once it holds it.
pid_t start_holder(const std::filesystem::path& folder) {
    // The pipe is the handshake: the child sends one byte, 'y' or 'n', once it has tried the lock.
    // Without it a test could start the program before the folder is held.
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        // The lock is a local of a block the child does not leave, so its destructor does not run
        // and only the death of the process ends the hold.
        app::DataFolderLock lock(folder);
        const char c = lock.held() ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1) _exit(3);
        // pause() returns after a handled signal, hence the loop.
        for (;;) pause();
    }
    // The parent must drop its copy of the write end, or the read below would wait forever if the
    // child died without writing; this way it gets end of file, and held is false.
    close(ready[1]);
    char c = 0;
    const bool held = read(ready[0], &c, 1) == 1 && c == 'y';
    close(ready[0]);
    if (!held) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

void kill_holder(pid_t pid) {
    kill(pid, SIGKILL);
    // Waiting reaps the child and also guarantees that it is gone, with its descriptors closed,
    // before the caller tries the folder again.
    waitpid(pid, nullptr, 0);
}

struct Ran {
    // Stays -1 if the program could not be started, which matches no exit code a test expects.
    int exit = -1;
    std::string err;
};

// Runs the real program with stdout discarded and stderr kept.
Ran run_program(std::vector<std::string> args, const std::filesystem::path& err_file) {
    args.insert(args.begin(), MECHASHIFT_PROGRAM);
    std::vector<char*> argv;
    // These pointers go into the strings of args, so args must not change from here until the
    // spawn. It is taken by value, which gives writable strings and leaves the caller's list
    // alone.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    // O_TRUNC matters because the tests reuse one err.txt for run after run; older text would
    // upset both the searches and the line counts.
    posix_spawn_file_actions_addopen(&fa, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Ran r;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A death by signal becomes 128 plus its number, as in a shell: SIGSEGV, 11, gives 139. A
        // crash thus cannot pass for the expected exit 2.
        r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&fa);
    std::ifstream in(err_file);
    std::stringstream s;
    s << in.rdbuf();
    r.err = s.str();
    return r;
}

int lines(const std::string& text) {
    int n = 0;
    // Counts newline characters, so an unfinished last line is not included: "a\nb" gives 1.
    for (char c : text) n += c == '\n';
    return n;
}

TEST(CommandLine, NumbersBeyondTheirOptionAreUsageErrors) {
    testing_support::TempDir temp;
    const std::vector<std::string> play = {"play", "--mode", "2", "--level", "1", "--character",
                                           "1", "--autoplay"};
    struct Case {
        std::vector<std::string> extra;
        const char* says;
    };
    // 18446744073709551615 is 2^64 - 1, the largest seed, and the row ending in 616 is one past
    // it. "12abc" shows that a valid prefix is not enough. The --level row repeats an option
    // already in play and asks only that the message name it.
    const std::vector<Case> cases = {
        {{"--dt", "nan"}, "not a finite number: nan"},
        {{"--dt", "inf"}, "not a finite number: inf"},
        {{"--seed", "-1"}, "not a whole number from 0 to 18446744073709551615: -1"},
        {{"--seed", "18446744073709551616"}, "not a whole number from 0"},
        {{"--seed", "12abc"}, "not a whole number from 0"},
        {{"--level", "99999999999999999999"}, "--level"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = play;
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Ran r = run_program(args, temp.path() / "err.txt");
        EXPECT_EQ(r.exit, 2) << c.extra[1] << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.extra[1] << ": " << r.err;
    }
    const Ran demo = run_program({"demo", "--seconds", "nan"}, temp.path() / "err.txt");
    EXPECT_EQ(demo.exit, 2) << demo.err;
    EXPECT_NE(demo.err.find("not a finite number: nan"), std::string::npos) << demo.err;
}

TEST(CommandLine, FilesAndFoldersThatAreNotWhatTheyShouldBeAreUsageErrors) {
    testing_support::TempDir temp;
    // The length 8 is given because the bytes include a NUL, at which a plain C string would end.
    const std::filesystem::path junk = temp.write("junk.json", std::string("\x89PNG\0\xff{[", 8));
    // 1e999 is well-formed JSON but beyond a double, whose limit is about 1.8e308; the program
    // reports it like broken syntax.
    const std::filesystem::path big = temp.write("big.json", R"({"scene": "GamePlay", "dt": 1e999})");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"run", junk.string()}, "not valid JSON"},
        {{"run", big.string()}, "not valid JSON"},
        {{"play", "--mode", "2", "--level", "1", "--character", "1", "--autoplay", "--data-dir",
          junk.string()},
         "cannot use the data folder"},
    };
    for (const Case& c : cases) {
        const Ran r = run_program(c.args, temp.path() / "err.txt");
        EXPECT_EQ(r.exit, 2) << c.args.back() << ": " << r.err;
        // Exactly one line, so a usage text or a second message after the error would fail here.
        EXPECT_EQ(lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args.back() << ": " << r.err;
    }
}

TEST(DataFolderLock, ASecondProgramOnAHeldFolderSaysSoInOneLineAndExits2) {
    testing_support::TempDir temp;
    const std::filesystem::path data = temp.path() / "data";
    std::filesystem::create_directories(data);
    const pid_t holder = start_holder(data);
    ASSERT_GT(holder, 0);

    const std::filesystem::path scenario =
        temp.write("s.json", R"({"scene": ")" + (kSource / "scenes/Demo.scene.json").string() +
                                 R"(", "steps": [{"frames": 1}]})");
    const std::string scenes = (kSource / "scenes").string();
    // Both commands that accept --data-dir here must refuse the held folder. The second is run
    // again once the holder is dead.
    const std::vector<std::vector<std::string>> commands = {
        {"play", "--mode", "2", "--level", "1", "--character", "1", "--autoplay",
         "--data-dir", data.string(), "--scenes-dir", scenes},
        {"run", scenario.string(), "--data-dir", data.string(), "--scenes-dir", scenes},
    };
    // The checks inside are EXPECTs, so a failure still reaches kill_holder() below and leaves no
    // paused process behind.
    for (const auto& args : commands) {
        const Ran r = run_program(args, temp.path() / "err.txt");
        EXPECT_EQ(r.exit, 2) << args[0] << ": " << r.err;
        EXPECT_EQ(lines(r.err), 1) << args[0] << ": " << r.err;
        EXPECT_NE(r.err.find("is in use by another running mechashift (process " +
                             std::to_string(holder) + ")"),
                  std::string::npos)
            << args[0] << ": " << r.err;
    }
    // Nothing was written beside the holder's lock.
    EXPECT_FALSE(std::filesystem::exists(data / "settings.db"));

    // A killed holder leaves its lock file behind, but not the lock.
    kill_holder(holder);
    // The very command refused above now succeeds, which shows that the living holder was the sole
    // reason for the refusal.
    const Ran after = run_program(commands[1], temp.path() / "err.txt");
    EXPECT_EQ(after.exit, 0) << after.err;
}

TEST(DataFolderLock, HeldUntilReleasedAndFreeAgainAfterwards) {
    testing_support::TempDir temp;
    {
        // The inner block sets the lifetime: the folder is held until first is destroyed at its
        // closing brace, and again takes it in the same process afterwards.
        app::DataFolder first(temp.path());
        ASSERT_TRUE(first.ok()) << first.error();
        // A second user in another process is refused while the first holds the folder.
        const pid_t pid = fork();
        if (pid == 0) {
            app::DataFolderLock second(temp.path());
            // The result travels as the exit code: 0 for refused as busy, 1 for wrongly acquired,
            // 2 for some other error. _exit skips destructors, so the child's copies of temp and
            // first do not clean up what the parent still uses.
            _exit(second.held() ? 1 : second.busy() ? 0 : 2);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    app::DataFolder again(temp.path());
    EXPECT_TRUE(again.ok()) << again.error();
}

TEST(DataFolderLock, AFolderThatCannotHoldALockFileIsAnError) {
    // /proc/1 is a directory in which no file can be created, not even by root. The lock must
    // report that as an error and not as busy, which would blame another program.
    app::DataFolderLock lock("/proc/1");
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(lock.busy());
    EXPECT_NE(lock.error().find("cannot"), std::string::npos) << lock.error();
}

}  // namespace

/*
 * Starts a child with posix_spawn, waits for it to end, then reads back the two files that took
 * its output. The argument and environment strings are completed before pointers to them are
 * collected, since a vector that grows afterwards could leave those pointers dangling.
 */
#include "support/ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string_view>

extern char** environ;

namespace testing_support {

namespace {
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

Ran run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                const std::vector<std::string>& env, const std::filesystem::path& scratch) {
    std::vector<std::string> argv_text = {program.string()};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env_text = env;
    // The compared prefix includes the '=', so an entry "PATH=/x" replaces "PATH=/bin" but leaves
    // "PATHEXT=1" alone.
    auto replaced = [&](std::string_view entry) {
        for (const std::string& e : env)
            if (entry.starts_with(e.substr(0, e.find('=') + 1))) return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!replaced(*e)) env_text.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);

    const auto out = scratch / "out.txt", err = scratch / "err.txt";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Files, unlike pipes, cannot fill up and block the child while the parent sits in waitpid.
    // O_TRUNC drops the output of an earlier run in the same folder.
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Ran r;
    // No PATH search happens here, so program must be a usable path. When the spawn fails, exit
    // keeps its -1.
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

}  // namespace testing_support

/*
 * Looks for the font in three fixed places in order, and starts fc-match only when none of them
 * holds a regular file. Its answer comes back through a pipe and is checked on disk too, so a
 * returned path named a regular file at that moment.
 */
#include "app/window/FontFile.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace frontend {

namespace {

std::optional<std::filesystem::path> ask_fc_match() {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    char prog[] = "fc-match", fmt[] = "-f", pattern[] = "%{file}", family[] = "DejaVuSans";
    char* argv[] = {prog, fmt, pattern, family, nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "fc-match", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its own write end: read() reports end of file only once no writer is
    // left, so the loop below would otherwise never finish.
    close(fds[1]);
    std::string out;
    if (rc == 0) {
        char buf[512];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof(buf))) > 0 && out.size() < 4096) out.append(buf, static_cast<size_t>(n));
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(fds[0]);
    if (out.empty()) return std::nullopt;
    std::filesystem::path p(out);
    // With an error_code a failed lookup counts as "not a file" instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) return std::nullopt;
    return p;
}

}  // namespace

std::optional<std::filesystem::path> find_ui_font() {
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/TTF/DejaVuSans.ttf",
                          "/usr/share/fonts/dejavu/DejaVuSans.ttf"}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return std::filesystem::path(p);
    }
    return ask_fc_match();
}

}  // namespace frontend

// The soak: autoplayed levels one after another in one process, every mode with every character
// through every level in turn, so what one level leaves behind piles up where it would in a
// long session. Prints each level's outcome and the memory in use after it; exits 1 when the
// memory after the last level is more than 10% above the memory after the first, or a level
// did not run to an end. Under the sanitizers (scripts/soak.sh) any error or leak ends the
// process itself.
// SIGUSR1 or SIGINT ends the soak after the level being played, with the summary and the leak
// check of a normal exit.
//   soak [LEVELS]        (default 1000)
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/PlayCommand.h"
#include "platform/core/Log.h"

// The live heap as the sanitizer's allocator counts it (none without the sanitizers).
extern "C" __attribute__((weak)) size_t __sanitizer_get_current_allocated_bytes();

namespace {

volatile std::sig_atomic_t g_stop = 0;

void ask_stop(int) { g_stop = 1; }

long resident_kib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

/// Heap in use when the sanitizers count it, else the resident set.
long memory_kib() {
    if (__sanitizer_get_current_allocated_bytes)
        return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
    return resident_kib();
}

}  // namespace

int main(int argc, char** argv) {
    const long levels = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000;
    if (levels < 1 || levels > 1000000) {
        std::fprintf(stderr, "usage: soak [LEVELS]  (1 to 1000000)\n");
        return 2;
    }
    platform::Log::set_stderr(false);
    std::signal(SIGUSR1, ask_stop);
    std::signal(SIGINT, ask_stop);
    long first = 0, peak = 0, last = 0, played = 0;
    int won = 0, not_ended = 0;
    for (long i = 0; i < levels && !g_stop; ++i, ++played) {
        app::PlayOptions o;
        o.mode = 2 + static_cast<int>(i % 5);
        o.character = 1 + static_cast<int>(i / 5 % 5);
        o.level = 1 + static_cast<int>(i / 25 % 10);
        o.run.scenes_dir = std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "scenes";
        o.run.seed = static_cast<uint64_t>(i + 1);
        std::ostringstream out, err;
        app::PlayReport report;
        const int rc = app::run_play(o, out, err, &report);
        if (rc != 0 || report.outcome.empty()) ++not_ended;
        if (report.outcome == "level complete") ++won;
        last = memory_kib();
        if (i == 0) first = last;
        if (last > peak) peak = last;
        std::printf("level %ld  mode %d level %d character %d  %-15s %6.1f s game  memory %ld KiB"
                    "  rss %ld KiB%s\n",
                    i + 1, o.mode, o.level, o.character,
                    report.outcome.empty() ? "(not ended)" : report.outcome.c_str(),
                    report.game_time_s, last, resident_kib(), rc ? "  exit code not 0" : "");
        if (rc != 0) std::printf("%s", err.str().c_str());
        std::fflush(stdout);
    }
    const double growth = first > 0 ? 100.0 * (static_cast<double>(last) - first) / first : 0.0;
    std::printf("soak: %ld levels, %d won, %d not ended; memory after the first %ld KiB, after the "
                "last %ld KiB (%+.1f%%), peak %ld KiB\n",
                played, won, not_ended, first, last, growth, peak);
    return not_ended == 0 && growth <= 10.0 ? 0 : 1;
}

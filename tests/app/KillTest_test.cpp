// A game killed at random moments loses nothing: a child plays a level with the autoplay bot and
// a setter loop (KillChild.cpp) and is SIGKILLed; after each kill the store opens cleanly, the
// progress record is whole (its keys all from one save) and the coins have not gone down.
// MECHASHIFT_KILLS sets the number of kills (20 by default; scripts/kill_test.sh runs 1,000).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

// The record's keys, as Preferences saves them all at every change.
const char* const kIntKeys[] = {"level", "levelUnlock", "levelUnlockbike", "levelUnlocktank",
                                "levelUnlockjet", "levelUnlockship", "score", "rateUs",
                                "control", "coins", "itemselected", "freeModeVideo",
                                "gameMode", "1stPack", "2ndPack", "3rdPack"};
const char* const kTextKeys[] = {"unlockedItems", "unlockedItems2", "unlockedItems3",
                                 "unlockedItems4", "unlockedItems5"};

int kills_wanted() {
    const char* v = std::getenv("MECHASHIFT_KILLS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 20;
}

TEST(KillTest, ARandomKillNeverTearsTheRecordNorLowersTheCoins) {
    testing_support::TempDir temp;
    const std::filesystem::path data = temp.path() / "data";
    const int kills = kills_wanted();
    std::mt19937 random(20261225);
    // Every other kill is timed from the start, so some land before the first save and during
    // the level's load, however fast the machine; the others from the child's "ready", so they
    // land while the setters run, however slow it is.
    std::uniform_int_distribution<int> from_start_ms(0, 900), from_ready_ms(0, 300);
    int previous_coins = 0, previous_control = 0, saves_seen = 0;
    for (int kill = 0; kill < kills; ++kill) {
        std::string dir = data.string(), seed = std::to_string(kill + 1);
        std::vector<char*> argv = {const_cast<char*>(MECHASHIFT_KILL_CHILD), dir.data(),
                                   seed.data(), nullptr};
        int out[2];
        ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&fa);
        close(out[1]);
        const bool after_ready = kill % 2 == 1;
        if (after_ready) {
            pollfd p{out[0], POLLIN, 0};
            char line[8];
            ASSERT_EQ(poll(&p, 1, 120000), 1) << "kill " << kill << ": the child never got ready";
            ASSERT_GT(read(out[0], line, sizeof line), 0) << "kill " << kill;
        }
        const int wait_ms = after_ready ? from_ready_ms(random) : from_start_ms(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
        close(out[0]);  // the child's later writes (none) would get SIGPIPE: it dies anyway
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "kill " << kill << ": the child ended early";
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        platform::LogCapture log;
        platform::SettingsStore store(data / platform::SettingsStore::file_name);
        const std::string where = "kill " + std::to_string(kill) + " " +
                                  std::to_string(wait_ms) + " ms after " +
                                  (after_ready ? "ready" : "start");
        ASSERT_TRUE(store.is_persistent()) << where;
        EXPECT_FALSE(log.contains(platform::LogLevel::Error, "")) << where;
        EXPECT_FALSE(log.contains(platform::LogLevel::Warning, "")) << where;
        // Whole or absent: every key of the record, or none before the first save.
        int present = 0;
        for (const char* k : kIntKeys) present += store.has_key(k);
        for (const char* k : kTextKeys) present += store.has_key(k);
        ASSERT_TRUE(present == 0 || present == 21) << where << ": " << present << " keys";
        if (present == 0) {
            EXPECT_EQ(previous_coins, 0) << where << ": a saved record vanished";
            continue;
        }
        const int control = store.get_int("control", -1);
        const int pack = store.get_int("1stPack", -1);
        const int coins = store.get_int("coins", -1);
        if (control > 1) {  // the child's setters ran: their two keys are from one record
            ++saves_seen;
            EXPECT_TRUE(pack == control % 1000 || pack == (control - 1) % 1000)
                << where << ": control " << control << ", 1stPack " << pack;
        }
        EXPECT_GE(coins, previous_coins) << where;
        EXPECT_GE(control, previous_control) << where;
        EXPECT_EQ(store.get_int("gameMode", -1), 2) << where;
        EXPECT_EQ(store.get_int("itemselected", -1), 1) << where;
        EXPECT_GE(store.get_int("score", -1), 0) << where;
        for (const char* k : kTextKeys) EXPECT_EQ(store.get_string(k, "?"), "0") << where << k;
        previous_coins = coins;
        previous_control = control;
    }
    // Every kill timed from "ready" landed while the setters ran.
    EXPECT_GE(saves_seen, kills / 2);
    std::printf("kill test: %d kills, %d while the setters ran, %d coins at the end\n", kills,
                saves_seen, previous_coins);
}

}  // namespace

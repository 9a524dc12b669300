#pragma once
// `mechashift play`: one level headless, as fast as the machine allows, played by the autoplay
// bot; prints a short report of how it went.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/HeadlessRun.h"

namespace app {

struct PlayOptions {
    int mode = 2;
    int level = 1;
    int character = 1;
    std::string scene = "GamePlay";
    bool touch = false;  // the bot plays only through the on-screen controls
    /// Start at the splash and tap through the menus into the level, then back to the menu.
    bool from_menu = false;
    RunSetup run;  // scenes folder, data folder, seed, dt, time limit, hash
};

/// What a played level came to.
struct PlayReport {
    std::string outcome;  // "level complete", "game over", "time up"; "" when it never ended
    std::string detail;   // why it ended ("time out", "health 0") or why it stopped
    double game_time_s = 0.0;
    int score = 0, target = 0;
    int coins_before = 0, coins_after = 0;
    std::string unlock_key;  // the mode's unlock property; "" in free roam
    int unlock_before = 0, unlock_after = 0;
    int kills = 0;
    std::string forms;  // the bot's share of the time in each form ("robot 80%, car 10%")
    double form_s[kBotForms] = {};  // game seconds in each form (by BotForm)
    float form_top[kBotForms] = {};  // the highest the player's body was in each form
    float form_travel[kBotForms] = {};  // how far it went across the ground in each form
    int64_t frames = 0;
    double simulated_s = 0.0;
    double wall_s = 0.0;
    uint64_t hash = 0;
    std::vector<std::string> taps;  // from the menu: every button tapped, in order
    bool back_in_menu = false;      // from the menu: the walk ended on the main menu again
};

/// Exit codes of `mechashift play`: 0 the level ran to an end (or the game quit), 2 bad
/// options or scene, 3 not ended within the run's time limit.
/// The bot's settings for these options.
BotSettings bot_settings(const PlayOptions& options);

int run_play(const PlayOptions& options, std::ostream& out, std::ostream& err,
             PlayReport* report = nullptr);

}  // namespace app

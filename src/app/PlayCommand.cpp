/*
 * Plays one level headless and reports how it went, in one of two ways. The direct way writes the
 * mode, level and character into the player's record, loads the level scene and lets the bot act
 * before each frame until an end panel shows. The other way starts at the splash and hands the
 * frames to the menu walker, which has to come back to the main menu. Both share the test for the
 * end panel, the frame step with its two early stops and the printed report, and both read the
 * coins and the unlock before the run and again after it, so the report can show the change.
 */
#include "app/PlayCommand.h"

#include <chrono>
#include <cstdio>
#include <ostream>

#include "app/AutoplayBot.h"
#include "app/MenuWalker.h"
#include "platform/core/World.h"
#include "progress/MyGameManager.h"
#include "progress/Preferences.h"

namespace app {

using namespace platform;

namespace {

// The handle is tested first, so a panel the scene does not have counts as not shown.
bool shown(SceneObject o) {
    return o && o.active_in_hierarchy();
}

// The end panel the level shows, once it shows one.
bool ended(PlayReport& r) {
    // Without a level controller, as on a menu screen, there is no end panel to look for and `r`
    // stays untouched.
    const MyGameManager* gm = MyGameManager::Instance.get();
    if (!gm) return false;
    // The order decides when more than one panel is up: level complete wins over game over, and
    // that over time up.
    if (shown(gm->LevelComplete)) {
        r.outcome = "level complete";
        r.detail = "score target reached";
    } else if (shown(gm->GameOver)) {
        r.outcome = "game over";
        // The game over panel serves two endings and the health tells them apart: 0 left gives
        // "health 0", 35 left gives "time out".
        r.detail = MyGameManager::PlayerHealth <= 0 ? "health 0" : "time out";
    } else if (shown(gm->TimeUpPanel)) {
        r.outcome = "time up";
        r.detail = "free roam time out";
    } else {
        return false;
    }
    return true;
}

// Numbers that need a fixed format go through the 256-byte buffer; the detail, the forms, the data
// folder and the taps have no set length and are streamed directly.
void print(std::ostream& out, const PlayOptions& o, const PlayReport& r, const HeadlessRun& run) {
    char line[256];
    std::snprintf(
        line, sizeof line,
        "mechashift play: mode %d, level %d, character %d (scene %s, seed %llu, dt %.5f s%s)\n",
        o.mode, o.level, o.character, o.scene.c_str(), static_cast<unsigned long long>(o.run.seed),
        o.run.dt_s, o.touch ? ", on-screen controls" : "");
    out << line;
    out << "outcome      " << (r.outcome.empty() ? "none" : r.outcome) << " (" << r.detail << ")\n";
    std::snprintf(line, sizeof line, "game time    %.2f s\n", r.game_time_s);
    out << line;
    out << "score        " << r.score << " / " << r.target << "\n";
    out << "coins        " << r.coins_before << " -> " << r.coins_after << "\n";
    if (!r.unlock_key.empty())
        out << "unlock       " << r.unlock_key << " " << r.unlock_before << " -> " << r.unlock_after
            << "\n";
    else
        out << "unlock       none (free roam)\n";
    out << "kills        " << r.kills << "\n";
    if (!r.forms.empty()) out << "forms        " << r.forms << "\n";
    // How high and how far the bot went in each form besides the robot's (the flights show here).
    std::string reach;
    // Adds one piece for each form from Car on that was used, joined with "; ", for example "car
    // top 1.5, 320 across"; a form with no time in it is left out.
    for (int f = static_cast<int>(BotForm::Car); f < kBotForms; ++f) {
        if (r.form_s[f] <= 0.0) continue;
        std::snprintf(line, sizeof line, "%s%s top %.1f, %.0f across", reach.empty() ? "" : "; ",
                      bot_form_name(static_cast<BotForm>(f)), r.form_top[f], r.form_travel[f]);
        reach += line;
    }
    if (!reach.empty()) out << "form reach   " << reach << "\n";
    out << "frames       " << r.frames << " (" << r.simulated_s << " s simulated)\n";
    // 120 s simulated in 2 s of wall time prints as 60x; a wall time of zero gives 0 and no
    // division.
    const double speedup = r.wall_s > 0.0 ? r.simulated_s / r.wall_s : 0.0;
    std::snprintf(line, sizeof line, "wall time    %.3f s (%.0fx real time)\n", r.wall_s, speedup);
    out << line;
    out << "data folder  " << run.data().path().string()
        << (run.data().temporary() ? " (temporary, removed)" : "") << "\n";
    if (o.from_menu) {
        out << "taps         " << r.taps.size() << "\n";
        for (const std::string& t : r.taps) out << "  " << t << "\n";
        out << "back in menu " << (r.back_in_menu ? "yes" : "no") << "\n";
    }
    if (o.run.hash) {
        std::snprintf(line, sizeof line, "run hash     %016llx\n",
                      static_cast<unsigned long long>(r.hash));
        out << line;
    }
    out.flush();
}

// Runs one frame; false when the run stops there: the game asked to quit, or the time limit
// passed (rc 3, `unfinished` says what was not reached).
bool next_frame(HeadlessRun& run, const PlayOptions& o, const char* unfinished, PlayReport& r,
                int& rc) {
    // Both stops put their reason into r.detail over whatever stood there. A quit leaves `rc` as
    // it was, so it ends the command with 0.
    const HeadlessRun::Stop stop = run.step();
    if (stop == HeadlessRun::Stop::Quit) {
        r.detail = "the game asked to quit";
        return false;
    }
    if (stop == HeadlessRun::Stop::TimeLimit) {
        // The cast drops the fraction of the limit: with "not ended" and 600.5 s the text is "not
        // ended after 600 s of simulated time; stopped".
        r.detail = std::string(unfinished) + " after " +
                   std::to_string(static_cast<long>(o.run.limit_s)) +
                   " s of simulated time; stopped";
        rc = 3;
        return false;
    }
    return true;
}

}  // namespace

// Only the touch choice comes from the options; the other settings keep their defaults. Both ways
// of playing get their bot settings here.
BotSettings bot_settings(const PlayOptions& o) {
    BotSettings s;
    s.touch = o.touch;
    return s;
}

namespace {

// The whole path from the splash: the walker taps through the menus, the bot plays, the end
// panel's main-menu button brings the player back.
int run_from_menu(const PlayOptions& o, std::unique_ptr<HeadlessRun> run, std::ostream& out,
                  std::ostream& err, PlayReport* report_out) {
    std::string error;
    Preferences& p = Preferences::Instance();
    PlayReport r;
    // Null for a mode without an unlock property; the key then stays empty in the report and
    // print() writes the free roam line.
    const char* unlock = Preferences::UnlockKey(o.mode);
    r.coins_before = p.Coins();
    // The comma makes one statement of the two assignments, so both depend on the `if`.
    if (unlock) r.unlock_key = unlock, r.unlock_before = p.LevelUnlockOf(o.mode);
    if (run->load("Splash", error) != HeadlessRun::LoadOutcome::Loaded) {
        err << "mechashift play: " << error << "\n";
        return 2;
    }
    World& world = run->world();
    MenuWalker walker(world, o.mode, o.level, o.character, bot_settings(o));
    int rc = 0;
    bool recorded = false;
    const auto t0 = std::chrono::steady_clock::now();
    while (walker.state() == MenuWalker::State::Walking) {
        // The walker looks at the screen before the frame is run, so a tap takes effect in the
        // frame that follows. When it reaches Done here, that frame still runs before the loop
        // ends.
        walker.think();
        // ended() comes last because it writes the outcome and detail into the report. The figures
        // are taken once, while the level is still loaded: the walk goes on to the main menu
        // afterwards.
        if (!recorded && walker.level_ended() && ended(r)) {
            // The level's figures as its end panel showed them.
            recorded = true;
            r.game_time_s = world.clock().time_since_level_load();
            r.score = p.Score();
            r.target = MyGameManager::Instance ? MyGameManager::Instance->ActualTarget : 0;
            r.kills = walker.bot() ? walker.bot()->kills() : 0;
        }
        // A stop here replaces the detail but keeps an outcome already recorded, so "level
        // complete" can stand beside "not back in the menu after 600 s".
        if (!next_frame(*run, o, "not back in the menu", r, rc)) break;
    }
    // Checked after the loop, so a stuck walk decides the detail and the code even if the time
    // limit passed in the same round.
    if (walker.state() == MenuWalker::State::Stuck) {
        r.detail = "stuck: " + walker.problem();
        rc = 1;
    }
    r.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.coins_after = p.Coins();
    if (unlock) r.unlock_after = p.LevelUnlockOf(o.mode);
    r.frames = run->frames();
    r.simulated_s = run->simulated_s();
    r.hash = run->run_hash();
    r.taps = walker.taps();
    r.back_in_menu = walker.state() == MenuWalker::State::Done;
    print(out, o, r, *run);
    if (rc != 0) err << "mechashift play: " << r.detail << "\n";
    if (report_out) *report_out = r;
    return rc;
}

}  // namespace

// Returns 2 before any report is printed when the run, the scene, the level controller or the
// level number is not usable. Once the frames have started, the report is printed whatever the
// ending.
int run_play(const PlayOptions& o, std::ostream& out, std::ostream& err, PlayReport* report_out) {
    std::string error;
    std::unique_ptr<HeadlessRun> run = HeadlessRun::start(o.run, error);
    if (!run) {
        err << "mechashift play: " << error << "\n";
        return 2;
    }
    if (o.from_menu) return run_from_menu(o, std::move(run), out, err, report_out);
    // Play starts the level directly, whatever the record has unlocked.
    Preferences& p = Preferences::Instance();
    // Written before the scene is loaded, so the level finds the choice in the record as it starts
    // up.
    p.GameMode(o.mode);
    p.Level(o.level);
    p.Itemselected(o.character);
    PlayReport r;
    const char* unlock = Preferences::UnlockKey(o.mode);
    r.coins_before = p.Coins();
    if (unlock) r.unlock_key = unlock, r.unlock_before = p.LevelUnlockOf(o.mode);

    // A scene that is not shipped gets its own wording but the same code 2 as a load that failed.
    switch (run->load(o.scene, error)) {
        case HeadlessRun::LoadOutcome::Loaded:
            break;
        case HeadlessRun::LoadOutcome::NotShipped:
            err << "mechashift play: not available yet: " << error << "\n";
            return 2;
        default:
            err << "mechashift play: " << error << "\n";
            return 2;
    }
    World& world = run->world();
    const Handle<MyGameManager> gm = world.find_first<MyGameManager>();
    if (!gm) {
        err << "mechashift play: scene '" << o.scene
            << "' has no level controller (MyGameManager)\n";
        return 2;
    }
    // This has to wait for the load, since the number of levels belongs to the scene's controller:
    // with 10 levels there, 11 is refused and 10 is played.
    if (o.level > gm->totalLevels) {
        err << "mechashift play: --level " << o.level << " is beyond the " << gm->totalLevels
            << " levels of scene '" << o.scene << "'\n";
        return 2;
    }

    AutoplayBot bot(world, bot_settings(o));
    int rc = 0;
    const auto t0 = std::chrono::steady_clock::now();
    // Asked before each frame, so the run stops at the first frame that shows a panel and the
    // figures below are those of that moment.
    while (!ended(r)) {
        bot.think();
        if (!next_frame(*run, o, "not ended", r, rc)) break;
    }
    r.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.game_time_s = world.clock().time_since_level_load();
    r.score = p.Score();
    // The current instance is preferred to the controller found after the load; with neither left,
    // the target is reported as 0.
    const MyGameManager* last = MyGameManager::Instance ? MyGameManager::Instance.get() : gm.get();
    r.target = last ? last->ActualTarget : 0;
    r.coins_after = p.Coins();
    if (unlock) r.unlock_after = p.LevelUnlockOf(o.mode);
    r.kills = bot.kills();
    r.forms = bot.form_shares();
    // The three arrays are indexed by the BotForm value, which is also how print() reads them.
    for (int f = 0; f < kBotForms; ++f) {
        r.form_s[f] = bot.form_seconds(static_cast<BotForm>(f));
        r.form_top[f] = bot.form_top(static_cast<BotForm>(f));
        r.form_travel[f] = bot.form_travel(static_cast<BotForm>(f));
    }
    r.frames = run->frames();
    r.simulated_s = run->simulated_s();
    r.hash = run->run_hash();
    print(out, o, r, *run);
    // Completes the detail to "the level has not ended after 600 s of simulated time; stopped".
    // The walk from the menu words its own message.
    if (rc == 3) err << "mechashift play: the level has " << r.detail << "\n";
    if (report_out) *report_out = r;
    return rc;
}

}  // namespace app

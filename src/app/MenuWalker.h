#pragma once
// The player's whole path through the game's screens, by taps alone: from the splash through the
// daily reward, the main menu, the game type, the character and the level screens into the
// level, where the autoplay bot plays, and back to the main menu from the end panel. It only
// presses buttons that are shown and take presses, one tap at a time with a pause between, as
// a person would; it reads the screen (which panel is up, which robot is shown) and nothing else.
#include <memory>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "platform/core/World.h"

namespace app {

class MenuWalker {
public:
    enum class State { Walking, Done, Stuck };

    MenuWalker(platform::World& world, int mode, int level, int character, BotSettings bot);
    ~MenuWalker();

    /// Looks at the screen and taps what comes next, or lets the bot play the level; call it
    /// before every frame.
    void think();
    State state() const { return state_; }
    /// Why the walk is stuck ("character 3 costs 4000, 1000 coins"), when it is.
    const std::string& problem() const { return problem_; }
    /// Every tap so far, as "Canvas/GameType/Challenge".
    const std::vector<std::string>& taps() const { return taps_; }
    /// The bot of the level; null until the level is on screen.
    const AutoplayBot* bot() const { return bot_.get(); }
    /// The level has shown its end panel.
    bool level_ended() const { return level_ended_; }

private:
    void in_menu();
    void in_level();
    bool tap(const std::string& path);
    bool tap_action(const std::string& op, int arg = -1);
    void stuck(std::string why);

    platform::World& world_;
    int mode_, level_, character_;
    BotSettings bot_settings_;
    std::unique_ptr<AutoplayBot> bot_;
    State state_ = State::Walking;
    std::string problem_;
    std::vector<std::string> taps_;
    double next_tap_s_ = 0.0;
    bool claimed_ = false;
    bool unlock_tapped_ = false;
    bool picked_level_ = false;
    int pages_turned_ = 0;
    bool entered_level_ = false;
    bool level_ended_ = false;
};

}  // namespace app

/*
 * Plays one level from the menus and back by pressing buttons found in the scene. think() goes by
 * the current scene: on the main menu it makes at most one tap per call and waits out a pause
 * before the next, and in a level it lets an AutoplayBot play, then presses the main-menu button.
 * Each call works out its step from the visible screen and a few flags, until the state becomes
 * Done or Stuck.
 */
#include "app/MenuWalker.h"

#include "menus/ItemSelectionMain.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "progress/MyGameManager.h"

namespace app {

using namespace platform;

namespace {

// A person looks, then taps: the screens' own locks (0.5 s on browsing, 1 s on pages) pass.
constexpr double kTapPause_s = 1.1;

bool shown(World& w, const std::string& path) {
    SceneObject o = w.find_path(path);
    return o && o.active_in_hierarchy();
}

}  // namespace

MenuWalker::MenuWalker(World& world, int mode, int level, int character, BotSettings bot)
    : world_(world), mode_(mode), level_(level), character_(character), bot_settings_(bot) {}

MenuWalker::~MenuWalker() = default;

void MenuWalker::stuck(std::string why) {
    // The first reason stays, as Done and Stuck are both final.
    if (state_ != State::Walking) return;
    state_ = State::Stuck;
    problem_ = std::move(why);
}

bool MenuWalker::tap(const std::string& path) {
    SceneObject o = world_.find_path(path);
    Button* b = o ? o.get_component<Button>() : nullptr;
    if (!b || !b->pressable()) return false;
    taps_.push_back(path);
    next_tap_s_ = world_.clock().real_time() + kTapPause_s;
    b->press();
    return true;
}

bool MenuWalker::tap_action(const std::string& op, int arg) {
    // The dot in front and the word after fence the name in, so SelectLevelPress does not match a
    // longer name that merely contains it.
    const std::string needle = "." + op + " on ";
    for (Button* b : world_.find_all<Button>()) {
        if (!b->pressable()) continue;
        for (const Action& a : b->on_click) {
            if (a.label().find(needle) == std::string::npos) continue;
            const int* given = a.arg().get_if<int>();
            // A negative arg accepts any argument; otherwise the action must carry that very int,
            // which tells one level's button from another's.
            if (arg >= 0 && (!given || *given != arg)) continue;
            return tap(b->object().path());
        }
    }
    return false;
}

void MenuWalker::think() {
    if (state_ != State::Walking) return;
    const std::string& scene = world_.service<SceneManager>().current_name();
    if (scene == "GamePlay" || scene == "FreeMode")
        in_level();
    else if (scene == "MainMenu" && world_.clock().real_time() >= next_tap_s_)
        in_menu();
}

void MenuWalker::in_menu() {
    World& w = world_;
    // The same main menu means two things: before the level it needs a tap on Play, after it the
    // walk is over.
    if (entered_level_) {
        if (shown(w, "Canvas/MainMenu")) state_ = State::Done;
        return;
    }
    if (shown(w, "Canvas/DailyReward")) {
        // Claim is tapped successfully once at most; after that, or when it cannot be pressed, the
        // panel gets its Close tap instead.
        if (!claimed_ && tap("Canvas/DailyReward/Claim")) {
            claimed_ = true;
            return;
        }
        tap("Canvas/DailyReward/Close");
        return;
    }
    if (shown(w, "Canvas/MainMenu")) {
        tap("Canvas/MainMenu/Play");
        return;
    }
    if (shown(w, "Canvas/GameType")) {
        static const char* kModes[] = {"FreeMode", "Challenge", "Bike", "Tank", "Jet", "Ship"};
        if (mode_ < 1 || mode_ > 6) return stuck("there is no game mode " + std::to_string(mode_));
        // mode_ counts from 1, so mode 4 reads index 3, Tank.
        tap(std::string("Canvas/GameType/") + kModes[mode_ - 1]);
        return;
    }
    if (shown(w, "Canvas/ItemSelection")) {
        SceneObject screen = w.find_path("Canvas/ItemSelection");
        const auto* items = screen.get_component<ItemSelectionMain>();
        if (!items) return stuck("the character screen has no ItemSelectionMain");
        // character_ counts from 1 and shown_item() from 0: for character 3 this taps Next until
        // item 2 shows, one tap per pause.
        if (items->shown_item() != character_ - 1) {
            tap("Canvas/ItemSelection/Next");
            return;
        }
        if (shown(w, "Canvas/ItemSelection/Unlock")) {
            // One tap unlocks it when the coins reach its price; a second would only show the
            // not-enough-coins notice again.
            if (unlock_tapped_)
                return stuck("character " + std::to_string(character_) +
                             " is locked and the coins do not reach its price");
            // Remembered only when the tap landed, so a button that cannot be pressed yet is tried
            // again.
            unlock_tapped_ = tap("Canvas/ItemSelection/Unlock");
            return;
        }
        tap("Canvas/ItemSelection/Play");
        return;
    }
    if (shown(w, "Canvas/LevelSelectionScroll")) {
        if (picked_level_) {
            // A locked level takes the tap but offers no Go: it says it is locked instead.
            if (!tap("Canvas/LevelSelectionScroll/Go"))
                stuck("level " + std::to_string(level_) + " is locked");
            return;
        }
        if (tap_action("SelectLevelPress", level_)) {
            picked_level_ = true;
            return;
        }
        // The level's own face is not on this page: turn to the next one. The pages wrap, so a
        // level that never shows its playable face is locked.
        if (++pages_turned_ > 10)
            return stuck("level " + std::to_string(level_) + " is locked or on no page");
        // Ten page turns are allowed; the eleventh search without a match ends the walk.
        tap("Canvas/LevelSelectionScroll/Next");
    }
}

void MenuWalker::in_level() {
    entered_level_ = true;
    if (!bot_) bot_ = std::make_unique<AutoplayBot>(world_, bot_settings_);
    bot_->think();
    const MyGameManager* gm = MyGameManager::Instance.get();
    if (!gm) return;
    const auto up = [](SceneObject o) { return o && o.active_in_hierarchy(); };
    if (!level_ended_ && (up(gm->LevelComplete) || up(gm->GameOver) || up(gm->TimeUpPanel))) {
        level_ended_ = true;  // the end panel is read before its main-menu button is tapped
        next_tap_s_ = world_.clock().real_time() + kTapPause_s;
        return;
    }
    // A try that finds no pressable button leaves next_tap_s_ alone, so it is repeated on the next
    // call.
    if (level_ended_ && world_.clock().real_time() >= next_tap_s_) tap_action("btn_MainMenu");
}

}  // namespace app

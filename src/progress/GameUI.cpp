/*
 * Draws the air-combat screen every frame as a small state machine on Mode, which picks either the
 * playing display or one of two menus. The playing display lets the player act and the menus
 * forbid it, so each branch undoes the other without a separate switching step. The player is
 * looked up at start and, while the handle is empty, again on each playing frame. The pause menu
 * stops the world clock, and both of its buttons start it again.
 */
#include "progress/GameUI.h"

#include <cmath>

#include "enemies/DamageManager.h"
#include "platform/app/App.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Gui.h"
#include "progress/GameManager.h"

using namespace platform;

namespace {
constexpr const char* kMenuScene = "Mainmenu";
}

void GameUI::describe(Type<GameUI>& t) {
    t.field("Logo", &GameUI::Logo)
        .field("LogoWidth", &GameUI::LogoWidth)
        .field("LogoHeight", &GameUI::LogoHeight)
        .field("Mode", &GameUI::Mode)
        .field("game", &GameUI::game)
        .field("play", &GameUI::play)
        .field("weapon", &GameUI::weapon);
}

void GameUI::on_start() {
    game = world().find_first<GameManager>();
    find_player();
}

// The weapon is read through the player, so the two handles are refreshed together and a missing
// player also clears the weapon.
void GameUI::find_player() {
    play = world().find_first<AirPlayerController>();
    weapon = play ? play->weapon : Handle<AirWeaponController>();
}

void GameUI::on_update() {
    App& app = world().service<App>();
    const float w = static_cast<float>(app.screen_width());
    const float h = static_cast<float>(app.screen_height());
    switch (Mode) {
        case kPlaying:
            // The new mode takes effect on the next frame: this one still draws the playing
            // display, and the clock stops when the pause menu is first drawn.
            if (world().service<Input>().get_key_down("Escape")) Mode = kPaused;
            draw_playing(w, h);
            break;
        case kPaused:
            draw_menu(w, h, "Pause", true);
            break;
        case kGameOver:
            draw_menu(w, h, "Game Over", false);
            break;
        default:
            break;
    }
}

void GameUI::draw_playing(float w, float h) {
    if (!play) {
        find_player();
        return;
    }
    play->set_allowed_to_act(true);
    Gui& gui = world().service<Gui>();
    const GuiStyle big_left{30, TextAnchor::UpperLeft};
    const GuiStyle big_right{30, TextAnchor::UpperRight};
    const int killed = game ? game->Killed : 0;
    const int score = game ? game->Score : 0;
    gui.label({20, 20, 200, 50}, "Kills " + std::to_string(killed), big_left);
    gui.label({20, 60, 200, 50}, "Score " + std::to_string(score), big_left);
    const auto* armour = play.object().get_component<DamageManager>();
    gui.label({w - 220, 20, 200, 50}, "ARMOR " + std::to_string(armour ? armour->HP : 0),
              big_right);

    const GuiStyle small_left{16, TextAnchor::UpperLeft};
    const GuiStyle small_right{16, TextAnchor::UpperRight};
    if (const AirWeapon* gun = weapon ? weapon->current_weapon() : nullptr) {
        if (!gun->icon.empty()) gui.texture({w - 100, h - 100, 80, 80}, gun->icon);
        if (!gun->unlimited) {
            const Rect ammo_rect{w - 230, h - 120, 200, 30};
            if (gun->ammo() <= 0 && gun->reloading()) {
                // Counts down what is left: a progress of 0.25 shows 75%, and a finished reload
                // 0%.
                const int left =
                    static_cast<int>(std::floor((1.0f - gun->reload_progress()) * 100.0f));
                gui.label(ammo_rect, "Reloading " + std::to_string(left) + "%", small_right);
            } else {
                gui.label(ammo_rect, std::to_string(gun->ammo()), small_right);
            }
        }
    }
    gui.label({20, h - 50, 250, 30}, "R Mouse : Switch Guns C : Change Camera", small_left);
}

void GameUI::draw_menu(float w, float h, const char* title, bool paused) {
    if (play) play->set_allowed_to_act(false);
    world().service<MouseLock>().release();
    // Set again on each paused frame, while game over leaves the clock running.
    if (paused) world().clock().set_time_scale(0.0f);
    Gui& gui = world().service<Gui>();
    gui.label({0, h / 2 + 10, w, 30}, title, GuiStyle{30, TextAnchor::MiddleCenter});
    // The top edge is fixed at 150 above the centre, so the default height of 128 ends at 22 above
    // it, clear of the title that begins 10 below.
    if (!Logo.empty())
        gui.texture({w / 2 - LogoWidth / 2.0f, h / 2 - 150, static_cast<float>(LogoWidth),
                     static_cast<float>(LogoHeight)},
                    Logo);
    SceneManager& scenes = world().service<SceneManager>();
    if (paused) {
        if (gui.button({w / 2 - 150, h / 2 + 50, 300, 40}, "Resume")) {
            Mode = kPlaying;
            world().clock().set_time_scale(1.0f);
        }
        if (gui.button({w / 2 - 150, h / 2 + 100, 300, 40}, "Main menu")) {
            world().clock().set_time_scale(1.0f);
            Mode = kPlaying;
            scenes.load(kMenuScene);
        }
        // The game-over buttons use the same rectangles, so falling through would draw them over
        // these two.
        return;
    }
    if (gui.button({w / 2 - 150, h / 2 + 50, 300, 40}, "Restart"))
        scenes.load(scenes.current_name());
    if (gui.button({w / 2 - 150, h / 2 + 100, 300, 40}, "Main menu")) scenes.load(kMenuScene);
}

MS_REGISTER_TYPE(GameUI);

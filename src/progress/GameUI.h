#pragma once
// The air-combat display, drawn every frame in immediate mode: kills, score, armour and the
// current gun while playing; the pause and game-over menus otherwise.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kits/AirCombat.h"

class GameManager;

class GameUI : public platform::Behaviour {
public:
    static constexpr int kPlaying = 0;
    static constexpr int kGameOver = 1;
    static constexpr int kPaused = 2;

    std::string Logo;     // texture drawn above the menus; "" for none
    int LogoWidth = 256;  // pixels: textures are named, their size is the scene's to say
    int LogoHeight = 128;
    int Mode = kPlaying;
    platform::Handle<GameManager> game;
    platform::Handle<platform::AirPlayerController> play;
    platform::Handle<platform::AirWeaponController> weapon;

    void on_start() override;
    void on_update() override;

    static void describe(platform::Type<GameUI>& t);

private:
    void find_player();
    void draw_playing(float w, float h);
    void draw_menu(float w, float h, const char* title, bool paused);
};

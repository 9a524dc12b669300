/*
 * Turns the settings panel's clicks and slider moves into app, sound and store changes. A button's
 * name selects the action, and a name that matches nothing is ignored. SetVolume stores the volume
 * and raises a flag shared by the whole process, which on_start reads to choose between the
 * slider's own value and the stored one. The arrows hide the current page, move the index and show
 * the new page, in that order.
 */
#include "progress/Game_Setting.h"

#include "platform/app/App.h"
#include "platform/audio/Sound.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"

using namespace platform;

void Game_Setting::describe(Type<Game_Setting>& t) {
    t.field("soundBar", &Game_Setting::soundBar)
        .field("checkedd", &Game_Setting::checkedd)
        .field("Images", &Game_Setting::Images)
        .field("buttonClicksound", &Game_Setting::buttonClicksound)
        .field("i", &Game_Setting::i)
        .static_field("changeaccur", &Game_Setting::changeaccur)
        .op("btnclick", &Game_Setting::btnclick)
        .op("Done", &Game_Setting::Done)
        .op("next", &Game_Setting::next)
        .op("pre", &Game_Setting::pre)
        .op("SetVolume", &Game_Setting::SetVolume);
}

void Game_Setting::on_start() {
    btnclick("btnHigh");
    Sound& sound = world().service<Sound>();
    if (!changeaccur) {
        if (soundBar) sound.set_listener_volume(soundBar->value());
    } else {
        const float stored = SettingsStore::current().get_float("sound", 0.0f);
        sound.set_listener_volume(stored);
        if (soundBar) soundBar->set_value(stored);
    }
}

void Game_Setting::click_sound() { world().service<Sound>().play_ui(buttonClicksound); }

// Turns on the mark at the given index and the other ones off, skipping empty entries and looking
// at no more than three.
void Game_Setting::show_check(int shown) {
    for (int k = 0; k < static_cast<int>(checkedd.size()) && k < 3; ++k)
        if (checkedd[k]) checkedd[k].set_active(k == shown);
}

void Game_Setting::btnclick(std::string name) {
    App& app = world().service<App>();
    Sound& sound = world().service<Sound>();
    if (name == "btnLow") {
        app.set_quality_level(3, true);
        show_check(0);
    } else if (name == "btnMid") {
        app.set_quality_level(4, true);
        show_check(1);
    } else if (name == "btnHigh") {
        app.set_quality_level(4, true);
        show_check(2);
    } else if (name == "OnMusic") {
        sound.set_music_volume(1.0f);
        // The interface volume stays full in both music cases, so the click that follows is heard
        // even with music off.
        sound.set_ui_volume(1.0f);
        click_sound();
    } else if (name == "OffMusic") {
        sound.set_music_volume(0.0f);
        sound.set_ui_volume(1.0f);
        click_sound();
    }
}

void Game_Setting::Done() { click_sound(); }

// Ignores an index outside the list or an empty entry, so next and pre can call it without checks,
// even with no pages.
void Game_Setting::show_page(int index, bool on) {
    if (index >= 0 && index < static_cast<int>(Images.size()) && Images[index])
        Images[index].set_active(on);
}

void Game_Setting::next() {
    click_sound();
    show_page(i, false);
    const int last = static_cast<int>(Images.size()) - 1;
    // With three pages, 1 goes to 2 and 2 wraps to 0; with none, last is -1 and the index becomes
    // 0.
    i = i >= last ? 0 : i + 1;
    show_page(i, true);
}

void Game_Setting::pre() {
    click_sound();
    show_page(i, false);
    if (i == 0) {
        // The carousel is built for three pages; with fewer, wrap to the last one that exists.
        i = 2;
        if (i >= static_cast<int>(Images.size())) {
            log_error("Game_Setting on '", object().path(), "': the carousel has ", Images.size(),
                      " pages, not 3; going to its last page");
            // Two pages give 1 here, and none gives 0 rather than -1.
            i = std::max(0, static_cast<int>(Images.size()) - 1);
        }
    } else {
        i = i - 1;
    }
    show_page(i, true);
}

void Game_Setting::SetVolume() {
    if (!soundBar) return;
    const float v = soundBar->value();
    world().service<Sound>().set_listener_volume(v);
    // Reaches the disk with the store's next save, like every other loose setting.
    SettingsStore::current().set_float("sound", v);
    changeaccur = true;
}

MS_REGISTER_TYPE(Game_Setting);

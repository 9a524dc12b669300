/*
 * On creation, reads the saved game mode once and gives the button the matching sprite. Modes
 * outside 2 to 4 leave the button's sprite as it was.
 */
#include "menus/SpriteChanger.h"

#include "platform/core/Log.h"
#include "progress/Preferences.h"

using namespace platform;

void SpriteChanger::describe(Type<SpriteChanger>& t) {
    t.field("mysp", &SpriteChanger::mysp).field("sp", &SpriteChanger::sp);
}

void SpriteChanger::on_create() {
    _gamemode = Preferences::Instance().GameMode();
    if (_gamemode < 2 || _gamemode > 4 || !sp) return;
    // Mode 2 takes entry 0, mode 4 entry 2.
    const size_t index = static_cast<size_t>(_gamemode - 2);
    if (index >= mysp.size()) {
        log_error("SpriteChanger on ", object().path(), ": no sprite for game mode ", _gamemode,
                  " (mysp has ", mysp.size(), ")");
        return;
    }
    sp->sprite = mysp[index];
}

MS_REGISTER_TYPE(SpriteChanger);

/*
 * Dresses the showroom's models from the progress record and runs a voice-clip timer beside that.
 * On enable it reads the game mode and character number, asks skins_of for that mode's pairs of
 * material and texture list, and sets one texture on each material. The timer in on_update shares
 * nothing with the dressing.
 */
#include "menus/SelectionManager.h"

#include "platform/audio/Sound.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "progress/Preferences.h"

using namespace platform;

void SelectionManager::describe(Type<SelectionManager>& t) {
    t.field("CarRobotMat", &SelectionManager::CarRobotMat)
        .field("CarRobotTxtr", &SelectionManager::CarRobotTxtr)
        .field("CarMat", &SelectionManager::CarMat)
        .field("CarMatTxtr", &SelectionManager::CarMatTxtr)
        .field("BikeRobotMat", &SelectionManager::BikeRobotMat)
        .field("BikeRobotTexr", &SelectionManager::BikeRobotTexr)
        .field("BikeMat", &SelectionManager::BikeMat)
        .field("BikeMatTxtr", &SelectionManager::BikeMatTxtr)
        .field("TankRobotMat", &SelectionManager::TankRobotMat)
        .field("TankRobotTxtr", &SelectionManager::TankRobotTxtr)
        .field("TankWheelMat", &SelectionManager::TankWheelMat)
        .field("TankWheelTxtr", &SelectionManager::TankWheelTxtr)
        .field("TankMat", &SelectionManager::TankMat)
        .field("TankMatTxtr", &SelectionManager::TankMatTxtr)
        .field("JetRobotMat", &SelectionManager::JetRobotMat)
        .field("JetRobotTxtr", &SelectionManager::JetRobotTxtr)
        .field("JetMat", &SelectionManager::JetMat)
        .field("Jettxtr", &SelectionManager::Jettxtr)
        .field("FFMAt", &SelectionManager::FFMAt)
        .field("FFTextr", &SelectionManager::FFTextr)
        .field("ShipRobotMat", &SelectionManager::ShipRobotMat)
        .field("ShipRobotTxtr", &SelectionManager::ShipRobotTxtr)
        .field("ShipMat", &SelectionManager::ShipMat)
        .field("ShipMatTxtr", &SelectionManager::ShipMatTxtr)
        .field("clips", &SelectionManager::clips)
        .field("Soundtimer", &SelectionManager::Soundtimer);
}

// The pairs point into this component's own fields, so they must not outlive it. A mode's vehicle
// may need two or three pairs; an unlisted mode gives none, and on_enable's loop then does
// nothing.
std::vector<SelectionManager::Skin> SelectionManager::skins_of(int mode) {
    switch (mode) {
        case 2:
            return {{&CarRobotMat, &CarRobotTxtr}, {&CarMat, &CarMatTxtr}};
        case 3:
            return {{&BikeRobotMat, &BikeRobotTexr}, {&BikeMat, &BikeMatTxtr}};
        case 4:
            return {{&TankRobotMat, &TankRobotTxtr},
                    {&TankWheelMat, &TankWheelTxtr},
                    {&TankMat, &TankMatTxtr}};
        case 5:
            return {{&JetRobotMat, &JetRobotTxtr}, {&JetMat, &Jettxtr}, {&FFMAt, &FFTextr}};
        case 6:
            return {{&ShipRobotMat, &ShipRobotTxtr}, {&ShipMat, &ShipMatTxtr}};
        default:
            return {};  // free roam and anything else: nothing to dress
    }
}

void SelectionManager::on_enable() {
    const Preferences& p = Preferences::Instance();
    _gamemode = p.GameMode();
    _selectedpnum = p.Itemselected();
    // Character numbers count from 1 and the lists from 0: character 3 takes textures[2].
    const int index = _selectedpnum - 1;
    for (const Skin& s : skins_of(_gamemode)) {
        if (!*s.material) continue;
        // A saved number of 0 gives index -1, so both ends are checked before indexing. The cast
        // keeps the comparison signed. Only this pair is skipped; the others are still dressed.
        if (index < 0 || index >= static_cast<int>(s.textures->size())) {
            log_error("SelectionManager on ", object().path(), ": no texture ", index,
                      " for character ", _selectedpnum, " in mode ", _gamemode);
            continue;
        }
        (*s.material)->set_texture("_MainTex", (*s.textures)[index]);
    }
}

void SelectionManager::on_update() {
    // The first wait comes from the field, 15 s by default; later ones are kClipInterval_s.
    if (Soundtimer > 0.0f) Soundtimer -= world().clock().delta_time();
    if (Soundtimer > 0.0f) return;
    if (!clips.empty()) {
        const int pick = world().random().range(0, static_cast<int>(clips.size()));
        world().service<Sound>().play_ui(clips[pick]);
    }
    // Restarted even when there are no clips. The overshoot is dropped: a timer at -0.02 becomes
    // 10, not 9.98.
    Soundtimer = kClipInterval_s;
}

MS_REGISTER_TYPE(SelectionManager);

/*
 * Reads the saved level, character and game mode at start. Modes 2 to 6 set up the level at once;
 * any other mode only hides LevelOnCamera and leaves the setup to a later PlayGame call. Both
 * paths end in PlacePlayer. Saved level and character numbers count from 1, so each list lookup
 * subtracts 1.
 */
#include "progress/levelManager.h"

#include "platform/audio/Sound.h"
#include "platform/core/Log.h"
#include "platform/core/SceneElement.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "progress/Preferences.h"

using namespace platform;

void levelManager::describe(Type<levelManager>& t) {
    t.static_field("Instance", &levelManager::Instance)
        .field("Levels", &levelManager::Levels)
        .field("Players", &levelManager::Players)
        .field("spawningPoints", &levelManager::spawningPoints)
        .field("curLevel", &levelManager::curLevel)
        .field("selectedPlayer", &levelManager::selectedPlayer)
        .field("gamemode", &levelManager::gamemode)
        .field("LevelOnCamera", &levelManager::LevelOnCamera)
        .field("CutScene", &levelManager::CutScene)
        .field("InstructionPanel", &levelManager::InstructionPanel)
        .field("InstructionPanel2", &levelManager::InstructionPanel2)
        .field("CanvasGP", &levelManager::CanvasGP)
        .field("GPSound", &levelManager::GPSound)
        .op("LevelActive", &levelManager::LevelActive)
        .op("PlayGame", &levelManager::PlayGame);
}

void levelManager::on_start() {
    Instance = this;
    Preferences& p = Preferences::Instance();
    curLevel = p.Level();
    selectedPlayer = p.Itemselected();
    gamemode = p.GameMode();
    // The fields above have to be filled before this early return, because LevelActive and
    // PlayGame use curLevel and selectedPlayer later. Modes 1 and 7 both return here.
    if (gamemode < 2 || gamemode > 6) {
        LevelOnCamera.set_active(false);
        return;
    }
    scene_object(*this, Levels, curLevel - 1, "Levels").set_active(true);
    InstructionPanel.set_active(true);
    CanvasGP.set_active(true);
    PlacePlayer();
}

void levelManager::LevelActive() {
    scene_object(*this, Levels, curLevel - 1, "Levels").set_active(true);
}

void levelManager::PlayGame() {
    SettingsStore& store = SettingsStore::current();
    // The flag is set and saved before the switch from cut-scene to play.
    store.set_int("CutScene", 1);
    store.save();
    world().service<Sound>().play_music(GPSound, 0.8f);
    CutScene.set_active(false);
    scene_object(*this, Levels, curLevel - 1, "Levels").set_active(true);
    InstructionPanel2.set_active(false);
    InstructionPanel.set_active(true);
    CanvasGP.set_active(true);
    PlacePlayer();
}

// The two lists are indexed by different numbers: level 3 with character 2 puts Players[1] at
// spawningPoints[2]. If either lookup gives an empty object, the character stays where it is.
void levelManager::PlacePlayer() {
    SceneObject player = scene_object(*this, Players, selectedPlayer - 1, "Players");
    SceneObject spawn = scene_object(*this, spawningPoints, curLevel - 1, "spawningPoints");
    if (player && spawn) player.set_position_and_rotation(spawn.position(), spawn.rotation());
}

MS_REGISTER_TYPE(levelManager);

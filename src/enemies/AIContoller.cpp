/*
 * Keeps one chase target, player, and changes it in two ways. The Give methods choose a slot of
 * ActiveCamera from the game mode, while GetPlayer ignores the mode and looks at which form is
 * active. The mode and the selected item are copies read from Preferences at creation and again at
 * start, so a later change there is not seen by point_at.
 */
#include "enemies/AIContoller.h"

#include "platform/core/SceneElement.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "progress/Preferences.h"

using namespace platform;

void AIContoller::describe(Type<AIContoller>& t) {
    t.static_field("manager", &AIContoller::manager)
        .field("maxChaseVehicles", &AIContoller::maxChaseVehicles)
        .field("maxVehicles", &AIContoller::maxVehicles)
        .field("maxHumans", &AIContoller::maxHumans)
        .field("vehiclesPrefabs", &AIContoller::vehiclesPrefabs)
        .field("vehiclesChasePrefabs", &AIContoller::vehiclesChasePrefabs)
        .field("humansPrefabs", &AIContoller::humansPrefabs)
        .field("currentVehicles", &AIContoller::currentVehicles)
        .field("currentCahseVehicles", &AIContoller::currentCahseVehicles)
        .field("currentHumans", &AIContoller::currentHumans)
        .field("ActiveCamera", &AIContoller::ActiveCamera)
        .field("player", &AIContoller::player)
        .field("curplayer", &AIContoller::curplayer)
        .field("gamemode", &AIContoller::gamemode)
        .op("GiveRobotPlayerToAI", &AIContoller::GiveRobotPlayerToAI)
        .op("GiveBikePlayerToAI", &AIContoller::GiveBikePlayerToAI)
        .op("GiveLizardPlayerToAI", &AIContoller::GiveLizardPlayerToAI)
        .op("GetPlayer", &AIContoller::GetPlayer);
}

void AIContoller::on_create() {
    read_progress();
    manager = this;
}

void AIContoller::on_start() { read_progress(); }

// Runs twice, so a preference written between creation and start still reaches this object.
void AIContoller::read_progress() {
    curplayer = Preferences::Instance().Itemselected();
    gamemode = Preferences::Instance().GameMode();
}

void AIContoller::on_update() {
    if (world().service<Input>().get_key_down("R")) scenes().reload();
}

// Takes one slot for each layout of ActiveCamera. With GiveBikePlayerToAI's (1, 2), mode 3 picks
// slot 1 and mode 5 picks slot 2; a mode outside 2 to 6 leaves player alone.
void AIContoller::point_at(int index_modes_2_to_4, int index_modes_5_6) {
    int index;
    if (gamemode >= 2 && gamemode <= 4)
        index = index_modes_2_to_4;
    else if (gamemode == 5 || gamemode == 6)
        index = index_modes_5_6;
    else
        return;  // free roam: no change
    // A null result means the slot could not be used, and the previous target stays.
    if (const SceneObject* form =
            scene_element(*this, ActiveCamera, index, "ActiveCamera", "target kept"))
        player = *form;
}

// The robot sits in slot 0 in both layouts, hence the equal arguments.
void AIContoller::GiveRobotPlayerToAI() { point_at(0, 0); }
void AIContoller::GiveBikePlayerToAI() { point_at(1, 2); }
void AIContoller::GiveLizardPlayerToAI() { point_at(1, 2); }

void AIContoller::GetPlayer() {
    // Searched from the back, so with slots 0 and 2 both active the target is slot 2. With none
    // active, player keeps its old value.
    for (auto it = ActiveCamera.rbegin(); it != ActiveCamera.rend(); ++it)
        if (it->active_in_hierarchy()) {
            player = *it;
            return;
        }
}

MS_REGISTER_TYPE(AIContoller);

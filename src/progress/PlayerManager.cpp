/*
 * Works in two steps: on_create() caches the sibling components, and on_start() relies on that
 * cached indicator to reach the cameras.
 */
#include "progress/PlayerManager.h"

#include "platform/core/World.h"

using namespace platform;

void PlayerManager::describe(Type<PlayerManager>&) {}

void PlayerManager::on_create() {
    PlayerControl = object().get_component<AirPlayerController>();
    Indicate = object().get_component<TargetIndicator>();
}

void PlayerManager::on_start() {
    if (!Indicate) return;
    FlightView* view = world().find_first<FlightView>();
    if (!view) return;
    // Empty camera entries are skipped, so the list may have gaps.
    for (const SceneObject& cam : Indicate->cockpit_cameras)
        if (cam) view->add_camera(cam);
}

MS_REGISTER_TYPE(PlayerManager);

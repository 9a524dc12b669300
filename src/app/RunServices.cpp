/*
 * Decides whether a run starting at a given scene lacks the run-long service objects and, if so,
 * spawns them from their template and keeps them across loads. The check has to come before the
 * spawn, which does not look for an existing copy itself.
 */
#include "app/RunServices.h"

#include <nlohmann/json.hpp>
#include <string>

#include "ads/AdsIds_Zorv.h"
#include "ads/RewardedAdsController.h"
#include "app/HeadlessRun.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/Network.h"
#include "platform/scene/SceneManager.h"

namespace app {

using namespace platform;

// Any one of the three finds is enough to say no: the template's root by name, or either of two
// components that belong to the set.
bool needs_run_services(World& world, std::string_view scene) {
    if (world.find_path(kRunServicesTemplate) || world.find_first<RewardedAdsController>(true) ||
        world.find_first<AdsIds_Zorv>(true))
        return false;
    // Index 0, the splash, and a negative index both give false.
    return world.service<SceneManager>().build_index_of(std::string(scene)) > 0;
}

bool spawn_run_services(World& world) {
    SceneObject root =
        world.service<SceneManager>().spawn(kRunServicesTemplate, Vec3{0.0f}, quat_identity());
    if (!root) {
        log_error("the run's ad and connectivity services could not be made from the template '",
                  kRunServicesTemplate, "'; adverts and rewarded videos stay off");
        return false;
    }
    // Without this the next scene load would take the new objects away with the old scene.
    world.keep_across_loads(root);
    return true;
}

bool provide_run_services(World& world, std::string_view scene) {
    return needs_run_services(world, scene) && spawn_run_services(world);
}

void use_simulated_network(World& world) {
    std::string error;
    world.service<Network>().configure_simulation(
        nlohmann::json{{"network", "reachable"}, {"ping_ms", RunSetup::kSimulatedPing_ms}}, error);
}

}  // namespace app

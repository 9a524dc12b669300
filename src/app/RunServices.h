#pragma once
// The objects that live for the whole run (the reward relay, the ad network adapters, the
// rewarded-video controller, the ad switches and the internet checker) sit in the splash scene.
// A run that starts in another scene gets them once, from the same template, before that scene
// loads; they are kept across loads, so no later load or reload adds a second copy.
#include <string_view>

namespace platform {
class World;
}

namespace app {

/// The template (scenes/templates/) and the name of its root object.
inline constexpr const char* kRunServicesTemplate = "RunServices";

/// True when loading `scene` first needs the run-long objects: a build-list scene other than
/// the splash (build index 0), in a world that has none of them yet. Scene files named by path
/// are test scenes and hold what they need.
bool needs_run_services(platform::World& world, std::string_view scene);

/// Spawns the run-long objects, kept across loads. False (logged) when the template is missing.
bool spawn_run_services(platform::World& world);

/// Both of the above: spawns them when `scene` needs them. True when it spawned.
bool provide_run_services(platform::World& world, std::string_view scene);

/// The network a run that is not a person's play uses: reachable, pings answered in
/// RunSetup::kSimulatedPing_ms; nothing reaches the real network.
void use_simulated_network(platform::World& world);

}  // namespace app

#pragma once
// What the menu scene leaves behind for a level, for runs that start straight in one: the
// rewarded-video controller and the reward relay on one object kept across loads, and ad
// network C started as the menu's ad set-up starts it. Call it after every scene load.
namespace platform {
class World;
}

namespace app {

/// Name of the object that holds the services the run adds.
inline constexpr const char* kMenuServicesObject = "MenuServices";

/// Adds a RewardedAdsController and a Data relay when the world has none (each on its own
/// check) and starts ad network C in test mode with the deployment config's game id when the
/// controller had to be added. True when something was added.
bool provide_menu_services(platform::World& world);

}  // namespace app

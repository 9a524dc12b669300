#include "app/MenuServices.h"

#include "ads/Data.h"
#include "ads/RewardedAdsController.h"
#include "platform/adsdk/AdSdkC.h"
#include "platform/app/App.h"
#include "platform/core/World.h"

namespace app {

using namespace platform;

bool provide_menu_services(World& w) {
    const bool has_controller = w.find_first<RewardedAdsController>(true) != nullptr;
    const bool has_relay = w.find_first<Data>(true) != nullptr;
    if (has_controller && has_relay) return false;
    SceneObject holder = w.find_path(kMenuServicesObject);
    if (!holder) {
        holder = w.create_object(kMenuServicesObject);
        w.keep_across_loads(holder);
    }
    if (!has_controller) holder.add_component<RewardedAdsController>();
    if (!has_relay) holder.add_component<Data>();
    // The menu's ad set-up starts network C; without the menu the run starts it, so a rewarded
    // video can be shown from a level.
    AdSdkC& c = w.service<AdSdkC>();
    const std::string& game_id = w.service<App>().config().ad_network(AdNetwork::C).game_id;
    if (!has_controller && !c.initialized() && !game_id.empty()) c.initialize(game_id, true);
    return true;
}

}  // namespace app

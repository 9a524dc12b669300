/*
 * Fills the static advert settings that the other ad classes read. on_create first sets the
 * switches and priorities, from remote settings or fixed offline values, then the device flag, and
 * last copies the deployment ids through its own fields into the adapters' statics. It must run
 * before those adapters use their ids, as AdNetworkB does in on_start. Starting ad network C is
 * the final step, done here directly.
 */
#include "ads/AdsIds_Zorv.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "ads/AdNetworkA.h"
#include "ads/AdNetworkB.h"
#include "ads/Native_AdsController.h"
#include "platform/adsdk/AdSdkC.h"
#include "platform/app/App.h"
#include "platform/app/RemoteSettings.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/Network.h"

using namespace platform;

void AdsIds_Zorv::describe(Type<AdsIds_Zorv>& t) {
    t.field("bannerPosition", &AdsIds_Zorv::bannerPosition)
        .field("bannerSize", &AdsIds_Zorv::bannerSize)
        .static_field("AdPriority0", &AdsIds_Zorv::AdPriority0)
        .static_field("AdPriority1", &AdsIds_Zorv::AdPriority1)
        .static_field("AdPriority2", &AdsIds_Zorv::AdPriority2)
        .static_field("AdPriority3", &AdsIds_Zorv::AdPriority3)
        .static_field("AdPriority4", &AdsIds_Zorv::AdPriority4)
        .static_field("CB_Promotion", &AdsIds_Zorv::CB_Promotion)
        .static_field("BannerView", &AdsIds_Zorv::BannerView)
        .static_field("AdsOn", &AdsIds_Zorv::AdsOn)
        .static_field("adsCount", &AdsIds_Zorv::adsCount)
        .static_field("IsHuwaieDevice", &AdsIds_Zorv::IsHuwaieDevice);
}

// Matching ignores case and position, so "HONOR X" becomes "honor x" and matches; an empty model
// gives false.
bool AdsIds_Zorv::is_huawei_model(std::string model) {
    // tolower needs a value in unsigned char range, so each char is converted first; a negative
    // one would be undefined behaviour.
    std::transform(model.begin(), model.end(), model.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return model.find("huawei") != std::string::npos || model.find("honor") != std::string::npos;
}

void AdsIds_Zorv::on_create() {
    read_switches();
    IsHuwaieDevice = is_huawei_model(world().service<App>().device_model());
    hand_over_ids();
}

void AdsIds_Zorv::read_switches() {
    if (world().service<Network>().reachability() == Reachability::NotReachable) {
        // Offline: the remote service is not asked at all.
        AdPriority0 = 0;
        // The offline priorities equal the online fallbacks, so both try networks A, A, C, B in
        // that order.
        AdPriority1 = 1;
        AdPriority2 = 2;
        AdPriority3 = 3;
        AdPriority4 = 4;
        CB_Promotion = false;
        BannerView = true;
        AdsOn = true;
        return;
    }
    const RemoteSettings& remote = world().service<RemoteSettings>();
    AdPriority0 = remote.get_int("AdPriority0", 0);
    AdPriority1 = remote.get_int("AdPriority1", 1);
    AdPriority2 = remote.get_int("AdPriority2", 2);
    AdPriority3 = remote.get_int("AdPriority3", 3);
    AdPriority4 = remote.get_int("AdPriority4", 4);
    // The remote key is spelt with a small p, unlike the field and its registered name.
    CB_Promotion = remote.get_bool("CB_promotion", false);
    // A missing key leaves the banner off, while the offline branch turns it on.
    BannerView = remote.get_bool("BannerView", false);
    AdsOn = remote.get_bool("AdsOn", true);
}

void AdsIds_Zorv::hand_over_ids() {
    const DeploymentConfig& config = world().service<App>().config();
    const AdNetworkIds& a = config.ad_network(AdNetwork::A);
    adAppId = a.app_id;
    networkABanner = a.banner;
    networkAInterstitial = a.interstitial;
    networkARewarded = a.rewarded;
    networkANative = a.native;
    networkBSdkKey = config.ad_network(AdNetwork::B).sdk_key;
    networkCGameId = config.ad_network(AdNetwork::C).game_id;

    // The adapters hold these as statics, so they can be set before any adapter object exists.
    AdNetworkA::bannerPosition = bannerPosition;
    AdNetworkA::bannerSize = bannerSize;
    AdNetworkA::appId = adAppId;
    AdNetworkA::bannerID = networkABanner;
    AdNetworkA::interstitialID = networkAInterstitial;
    AdNetworkA::rewardedAdID = networkARewarded;
    AdNetworkB::sdkKey = networkBSdkKey;
    Native_AdsController::nativeAdsID = networkANative;
    try {
        // Kept last and guarded: if the SDK throws, the ids above are already handed over.
        world().service<AdSdkC>().initialize(networkCGameId, false);
    } catch (const std::exception& e) {
        log_error("AdsIds_Zorv: starting ad network C failed: ", e.what());
    }
}

MS_REGISTER_TYPE(AdsIds_Zorv);

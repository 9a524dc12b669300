/*
 * Shows a rewarded video from the first network that has one ready and passes a completed view on
 * to Data. request_video stores the reward code, and ShowRewardedAd tries networks A, C and B in
 * turn. Network C reports back here through HandleShowResult, while network B's approval arrives
 * in AdNetworkB. The object survives scene loads and is reached through the static Instance.
 */
#include "ads/RewardedAdsController.h"

#include <exception>

#include "ads/AdNetworkA.h"
#include "ads/AdsIds_Zorv.h"
#include "ads/Data.h"
#include "platform/adsdk/AdSdkB.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace platform;

namespace {
constexpr const char* kRewardedPlacement = "rewardedVideo";
}

void RewardedAdsController::describe(Type<RewardedAdsController>& t) {
    t.static_field("Instance", &RewardedAdsController::Instance)
        .op("ShowRewardedAd", &RewardedAdsController::ShowRewardedAd)
        .op("ShowRewarded", &RewardedAdsController::ShowRewarded);
}

void RewardedAdsController::on_create() {
    world().keep_across_loads(object());
    // While the first object lives it stays the shared one; later ones do not replace it.
    if (!Instance) Instance = this;
}

void RewardedAdsController::request_video(RewardCode code) {
    // Set before the video starts, because Data::RewardedAdWatched reads it to pick the screen to
    // pay.
    Data::value = reward_value(code);
    if (Instance) Instance->ShowRewardedAd();
}

void RewardedAdsController::ShowRewardedAd() {
    try {
        AdSdkA& a = world().service<AdSdkA>();
        // On a device flagged by AdsIds_Zorv, network A is skipped even with a video loaded.
        if (!AdsIds_Zorv::IsHuwaieDevice && AdNetworkA::rewardedAd &&
            a.is_rewarded_loaded(AdNetworkA::rewardedAd)) {
            AdNetworkA::ShowRewardedNetworkA();
            return;
        }
        AdSdkC& c = world().service<AdSdkC>();
        if (c.is_ready(kRewardedPlacement)) {
            Handle<RewardedAdsController> self(this);
            c.show(kRewardedPlacement, [self](AdShowResult r) {
                if (self) self->HandleShowResult(r);
            });
            return;
        }
        AdSdkB& b = world().service<AdSdkB>();
        // With nothing ready here either, the request ends silently and the code stays in
        // Data::value.
        if (b.is_rewarded_interstitial_ready()) b.show_rewarded_interstitial();
    } catch (const std::exception& e) {
        log_error("RewardedAdsController: showing a rewarded video failed: ", e.what());
    }
}

void RewardedAdsController::ShowRewarded() {
    try {
        AdNetworkA::ShowRewardedNetworkA();
    } catch (const std::exception& e) {
        log_error("RewardedAdsController: showing network A's rewarded video failed: ", e.what());
    }
}

void RewardedAdsController::log_show_result(AdShowResult result) {
    switch (result) {
        case AdShowResult::Finished:
            log_info("The ad was successfully shown.");
            break;
        case AdShowResult::Skipped:
            log_info("The ad was skipped before reaching the end.");
            break;
        case AdShowResult::Failed:
            log_error("The ad failed to be shown.");
            break;
    }
}

void RewardedAdsController::HandleShowResult(AdShowResult result) {
    log_show_result(result);
    // Skipped and Failed are logged but pay nothing.
    if (result == AdShowResult::Finished) Data::RewardedAdWatched();
}

MS_REGISTER_TYPE(RewardedAdsController);

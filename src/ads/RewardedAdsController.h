#pragma once
// Every rewarded-video request goes through here: the first network with a video ready shows
// it, and a watched video is reported to the reward relay.
#include "ads/RewardCode.h"
#include "platform/adsdk/AdSdkC.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class RewardedAdsController : public platform::Behaviour {
public:
    static inline platform::Handle<RewardedAdsController> Instance;

    void on_create() override;
    /// Shows a rewarded video from the first network that has one ready; nothing otherwise.
    void ShowRewardedAd();
    /// Network A's rewarded video only.
    void ShowRewarded();
    /// A screen's request: stores its reward code for the relay (Data::value), then shows a
    /// video through the live controller, if there is one.
    static void request_video(RewardCode code);
    /// The log line of a shown video's result (watched, skipped, failed).
    static void log_show_result(platform::AdShowResult result);
    /// Ad network C's result of a shown video.
    void HandleShowResult(platform::AdShowResult result);

    static void describe(platform::Type<RewardedAdsController>& t);
};

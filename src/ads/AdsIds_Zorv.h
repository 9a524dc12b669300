#pragma once
// The advert switches of the run and the hand-over of the ad networks' ids. Created once in the
// first scene, before the adapters' first frame: the switches and priorities come from remote
// settings (offline values when the device has no network), the ids from the deployment config.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

enum class BannerPosition { Bottom = 0, Top, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class BannerSize { Banner = 0, SmartBanner, MediumRectangle, IABBanner, Leaderboard, Adaptive };

class AdsIds_Zorv : public platform::Behaviour {
public:
    // Network code at each position of the interstitial priority list: 0 and 1 ad network A,
    // 2 ad network C's default placement, 3 ad network B; anything else tries nothing.
    static inline int AdPriority0 = 0;
    static inline int AdPriority1 = 1;
    static inline int AdPriority2 = 2;
    static inline int AdPriority3 = 3;
    static inline int AdPriority4 = 4;  // read, never a position of the walk
    static inline bool CB_Promotion = false;
    /// Show ad network A's banner during levels.
    static inline bool BannerView = false;
    static inline bool AdsOn = true;
    /// Placement visits that counted (the first main-menu visit of a run shows nothing).
    static inline int adsCount = 0;
    /// Set on devices where ad network A must stay off.
    static inline bool IsHuwaieDevice = false;

    BannerPosition bannerPosition = BannerPosition::Bottom;
    BannerSize bannerSize = BannerSize::Banner;
    // Filled from the deployment config when the object is created; never scene data.
    std::string adAppId;
    std::string networkABanner;
    std::string networkAInterstitial;
    std::string networkARewarded;
    std::string networkANative;
    std::string networkBSdkKey;
    std::string networkCGameId;

    void on_create() override;

    /// True when the device model names a maker on whose phones ad network A is not used.
    static bool is_huawei_model(std::string model);

    static void describe(platform::Type<AdsIds_Zorv>& t);

private:
    void read_switches();
    void hand_over_ids();
};

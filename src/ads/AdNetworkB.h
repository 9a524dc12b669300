#pragma once
// The game's side of ad network B: one interstitial and one rewarded interstitial, with every
// outcome reported by the SDK as an event string to this object.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class AdNetworkB : public platform::Behaviour {
public:
    /// Reloads after failed loads are capped at this many between visits to the menu scene.
    static constexpr int kMaxReloads = 100;

    /// Given by AdsIds_Zorv from the deployment config; never logged.
    static inline std::string sdkKey;

    int MenuSceneName = 1;  // build index of the menu scene
    int count = 0;          // reloads after failed loads since the last menu-scene event

    void on_start() override;
    /// Every SDK event arrives here as a string ("REWARDAPPROVEDINFO|10", "LOADFAILED"...).
    void onNetworkBEventReceived(std::string event);

    static void describe(platform::Type<AdNetworkB>& t);
};

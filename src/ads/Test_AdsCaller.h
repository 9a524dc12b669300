#pragma once
// The buttons of the advert test screen: each shows one kind of advert of one network.
#include "ads/Native_AdsController.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class Test_AdsCaller : public platform::Behaviour {
public:
    platform::Handle<Native_AdsController> native_AdsController;

    void NativeAdsCall();
    void ShowNetworkBInterstitial();
    void ShowNetworkBRewarded();
    void ShowNetworkAInterstitial();
    void ShowNetworkARewarded();
    void ShowNetworkC();
    /// Plays the rewarded placement; the result is only logged (nothing is paid here).
    void ShowNetworkCRewarded();

    static void describe(platform::Type<Test_AdsCaller>& t);
};

/*
 * Checks where the static advert switches get their values when the component is created: the
 * device model, the remote section of the deployment config, or the offline values. A test
 * installs its config and reachability first, because creation reads them at once, fills in
 * network A's ids and initializes network C.
 */
#include <gtest/gtest.h>

#include "ads/AdNetworkA.h"
#include "ads/AdsIds_Zorv.h"
#include "platform/adsdk/AdSdkC.h"
#include "platform/app/App.h"
#include "platform/net/Network.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class AdSwitches : public testing_support::WorldFixture {
protected:
    void use_config(const std::string& json) {
        world().service<App>().use_config(DeploymentConfig::from_json_text(json, "test config"));
    }
    // No frame runs after this, so the tests rely on the switches being set while the component is
    // added.
    void create() { world().create_object("AdsIds").add_component<AdsIds_Zorv>(); }
};

TEST_F(AdSwitches, HuaweiAndHonorInAnyCaseTurnNetworkAOff) {
    // The brand may stand anywhere in the model name and in any letter case; an empty name is not
    // a match.
    const std::pair<const char*, bool> cases[] = {{"HUAWEI P30", true},   {"hOnOr 9X", true},
                                                  {"Mate (huawei)", true}, {"Pixel 7", false},
                                                  {"Desktop", false},      {"", false}};
    for (auto [model, huawei] : cases) EXPECT_EQ(AdsIds_Zorv::is_huawei_model(model), huawei) << model;
    use_config(R"({"device_model": "Honor Magic5"})");
    create();
    EXPECT_TRUE(AdsIds_Zorv::IsHuwaieDevice);
}

TEST_F(AdSwitches, RemoteValuesWhenReachableOfflineValuesWithout) {
    // AdPriority1 and BannerView are left out on purpose, to show what a missing remote key gives:
    // 1 and false.
    use_config(R"({"remote": {"AdPriority0": 3, "AdPriority3": 0, "AdsOn": false},
                   "ads": {"A": {"interstitial": "inter-A", "app_id": "app-A"},
                           "C": {"game_id": "game-C"}}})");
    world().service<Network>().set_reachability_override(Reachability::ViaLocalNetwork);
    create();
    EXPECT_EQ(AdsIds_Zorv::AdPriority0, 3);
    EXPECT_EQ(AdsIds_Zorv::AdPriority1, 1);
    EXPECT_EQ(AdsIds_Zorv::AdPriority3, 0);
    EXPECT_FALSE(AdsIds_Zorv::BannerView);  // the remote default
    EXPECT_FALSE(AdsIds_Zorv::AdsOn);
    EXPECT_EQ(AdNetworkA::interstitialID, "inter-A");
    EXPECT_EQ(AdNetworkA::appId, "app-A");
    EXPECT_TRUE(world().service<AdSdkC>().initialized());
    EXPECT_EQ(world().service<AdSdkC>().game_id(), "game-C");
    EXPECT_FALSE(world().service<AdSdkC>().test_mode());

    world().service<Network>().set_reachability_override(Reachability::NotReachable);
    // A second component overwrites the same statics. The config still holds the remote values,
    // yet AdPriority0 goes from 3 back to 0 and AdPriority3 from 0 to 3.
    create();
    EXPECT_EQ(AdsIds_Zorv::AdPriority0, 0);
    EXPECT_EQ(AdsIds_Zorv::AdPriority3, 3);
    EXPECT_TRUE(AdsIds_Zorv::BannerView);  // offline at start: the banner is on
    EXPECT_TRUE(AdsIds_Zorv::AdsOn);
}

}  // namespace

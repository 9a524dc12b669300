/*
 * Checks a native advert panel from request to display: activating the holder starts a load, and
 * when the advert arrives its texts and images are copied into the panel, which is then shown. The
 * controller's adStatus decides whether an activation loads again: not while a load is in
 * progress, but again after a failure. Loads take simulated time, so a test must advance the clock
 * before it looks at the result.
 */
#include <gtest/gtest.h>

#include "ads/AdsIds_Zorv.h"
#include "ads/Native_AdsController.h"
#include "platform/adsdk/AdSdkA.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class NativePanel : public testing_support::WorldFixture {
protected:
    // The holder stays inactive while the controller's fields are filled in, because activating it
    // starts the load that uses them. The panel is a child with its own active flag, so the
    // controller can hide it while the holder is on.
    NativePanel() {
        Native_AdsController::nativeAdsID = "native-unit";
        holder = world().create_object("NativeAds");
        holder.set_active(false);
        controller = holder.add_component<Native_AdsController>();
        panel = world().create_object("Panel", holder);
        controller->nativePanel = panel;
        controller->headline = world().create_object("Headline", panel).add_component<Text>();
        SceneObject install = world().create_object("Install", panel);
        controller->installButton = install;
        controller->text_btn = world().create_object("Label", install).add_component<Text>();
        controller->mainBodyText = world().create_object("Body", panel).add_component<Text>();
        controller->mainImage = world().create_object("Image", panel).add_component<RawImage>();
        controller->adChoice = world().create_object("Choice", panel).add_component<RawImage>();
    }
    AdSdkA& a() { return world().service<AdSdkA>(); }

    SceneObject holder, panel;
    Native_AdsController* controller = nullptr;
};

TEST_F(NativePanel, ShownItLoadsAndFillsThePanelWhenTheAdvertComes) {
    holder.set_active(true);
    // The panel is hidden as soon as the load starts, so no empty advert is seen.
    EXPECT_FALSE(panel.active_self());
    EXPECT_EQ(controller->adStatus, Native_AdsController::AdStatus::Progress);
    holder.set_active(false);
    holder.set_active(true);  // a load is running: no second one
    EXPECT_EQ(a().count("load_native"), 1);
    seconds(0.4f);
    EXPECT_EQ(controller->adStatus, Native_AdsController::AdStatus::Loaded);
    EXPECT_TRUE(panel.active_self());
    // A default-constructed set of assets holds the same values as the simulated advert, so it
    // serves as the expected result.
    const NativeAdAssets assets;
    EXPECT_EQ(controller->headline->text, assets.headline);
    EXPECT_EQ(controller->text_btn->text, assets.call_to_action);
    EXPECT_EQ(controller->mainBodyText->text, assets.body);
    EXPECT_EQ(controller->mainImage->texture, assets.images.front());
    EXPECT_EQ(controller->adChoice->texture, assets.ad_choices_texture);
    // The button must also be registered with the SDK as the advert's call to action; setting its
    // label is not enough.
    EXPECT_EQ(a().call_to_action(controller->newNativeAd), controller->installButton);
}

TEST_F(NativePanel, AFailedLoadIsRetriedOnTheNextShowAndHuaweiLoadsNothing) {
    a().set_fill(AdKind::Native, false);
    holder.set_active(true);
    seconds(0.4f);
    EXPECT_EQ(controller->adStatus, Native_AdsController::AdStatus::Failed);
    EXPECT_FALSE(panel.active_self());
    holder.set_active(false);
    holder.set_active(true);
    // The first load ended as Failed, so this activation starts a second one. In the test above
    // the status was still Progress, and the count stayed at 1.
    EXPECT_EQ(a().count("load_native"), 2);

    AdsIds_Zorv::IsHuwaieDevice = true;
    controller->RequestNativeAd();
    EXPECT_EQ(a().count("load_native"), 2);
}

}  // namespace

/*
 * Drives the advert overlay through one whole showing: nothing up, an interstitial up, a press
 * beside the button, a press on it, nothing up again. The overlay finds the advert through the
 * world, while the frame supplies the screen size for placing the backdrop and the close button.
 * The advert's callbacks write to a trace, which shows that it opened and closed once each and in
 * that order.
 */
#include "app/window/AdOverlay.h"

#include <gtest/gtest.h>

#include "platform/adsdk/AdSdkA.h"
#include "platform/core/World.h"
#include "support/WorldFixture.h"

using namespace frontend;
using namespace platform;

namespace {

class AdOverlayTest : public testing_support::WorldFixture {
protected:
    UiFrame frame() {
        UiFrame ui;
        ui.width = 1280;
        ui.height = 720;
        return ui;
    }
    // An interstitial of ad network A on screen, with a trace of its events.
    void show_interstitial() {
        AdSdkA& a = world().service<AdSdkA>();
        a.set_show_timing(0.0f, 5.0f);
        InterstitialAd ad = a.create_interstitial(
            "unit", {.opening = [this] { trace.push_back("opening"); },
                     .closed = [this] { trace.push_back("closed"); }});
        a.load_interstitial(ad, {});
        // Time has to run between the load and the show, and frames again after the show, before
        // the tests look for the advert.
        seconds(0.5f);
        a.show_interstitial(ad);
        frames(2);
    }
    std::vector<std::string> trace;
};

TEST_F(AdOverlayTest, CoversTheScreenWhileAnAdvertIsUpAndItsCloseButtonEndsIt) {
    UiFrame ui = frame();
    EXPECT_FALSE(AdOverlay::add(world(), ui));
    EXPECT_FALSE(AdOverlay::press(world(), ui, 10.0f, 10.0f));  // no advert: the game's press

    show_interstitial();
    ASSERT_TRUE(AdOverlay::add(world(), ui));
    ASSERT_FALSE(ui.elements.empty());
    EXPECT_EQ(ui.elements.front().kind, UiKind::Backdrop);
    EXPECT_EQ(ui.elements.front().rect, (Rect{0.0f, 0.0f, 1280.0f, 720.0f}));
    EXPECT_EQ(ui.elements.back().text, "Close");

    // A press elsewhere is the overlay's and leaves the advert up.
    EXPECT_TRUE(AdOverlay::press(world(), ui, 640.0f, 360.0f));
    EXPECT_TRUE(AdOverlay::find(world()).has_value());
    const Rect close = AdOverlay::close_button(ui);
    // Five units in from the button's corner, so the press does not depend on how edges are
    // counted.
    EXPECT_TRUE(AdOverlay::press(world(), ui, close.x + 5.0f, close.y + 5.0f));
    EXPECT_FALSE(AdOverlay::find(world()).has_value());
    // The advert is already gone from find; the trace is compared only after two more frames.
    frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"opening", "closed"}));
    UiFrame after = frame();
    EXPECT_FALSE(AdOverlay::add(world(), after));
}

}  // namespace

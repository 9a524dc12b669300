/*
 * Starts ad network B and reacts to the event strings its SDK sends back. on_start passes in the
 * static key, requests both kinds of advert and registers a listener that forwards into
 * onNetworkBEventReceived. That handler pays rewards through Data, requests follow-up adverts and
 * retries failed loads, with count limiting the retries.
 */
#include "ads/AdNetworkB.h"

#include <exception>

#include "ads/Data.h"
#include "platform/adsdk/AdSdkB.h"
#include "platform/audio/Sound.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/Network.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"

using namespace platform;

void AdNetworkB::describe(Type<AdNetworkB>& t) {
    t.field("MenuSceneName", &AdNetworkB::MenuSceneName)
        .field("count", &AdNetworkB::count)
        .op("onNetworkBEventReceived", &AdNetworkB::onNetworkBEventReceived)
        .reset([] { sdkKey.clear(); });
}

void AdNetworkB::on_start() {
    world().keep_across_loads(object());
    try {
        AdSdkB& b = world().service<AdSdkB>();
        // The key must already be in the static field, which AdsIds_Zorv fills in its on_create; a
        // throw at any step here skips the remaining ones.
        b.set_sdk_key(sdkKey);
        b.initialize();
        b.load_rewarded_interstitial();
        Handle<AdNetworkB> self(this);
        // The listener holds a handle, so an event that comes after this object is gone is
        // ignored.
        b.set_event_listener(object().name(), [self](const std::string& event) {
            if (self) self->onNetworkBEventReceived(event);
        });
        b.preload_interstitial();
    } catch (const std::exception& e) {
        log_error("AdNetworkB: starting ad network B failed: ", e.what());
    }
}

void AdNetworkB::onNetworkBEventReceived(std::string event) {
    if (world().service<Network>().reachability() == Reachability::NotReachable) return;
    if (world().service<SceneManager>().current_index() == MenuSceneName) count = 0;
    try {
        AdSdkB& b = world().service<AdSdkB>();
        Sound& sound = world().service<Sound>();
        // A substring match, since the approval carries an amount, as in REWARDAPPROVEDINFO|10;
        // the other events are compared whole.
        if (event.find("REWARDAPPROVEDINFO") != std::string::npos) {
            // The amount after '|' is the SDK's; the reward is the one the requesting screen
            // set up, so the amount is not read.
            SettingsStore& store = SettingsStore::current();
            store.set_string("a", "rewarded ad is called");
            store.save();
            sound.set_listener_volume(1.0f);
            Data::RewardedAdWatched();
            b.load_rewarded_interstitial();
        } else if (event == "DISPLAYEDINTER" || event == "VIDEOBEGAN") {
            b.preload_interstitial();
            sound.set_listener_volume(1.0f);
        } else if (event == "HIDDENINTER" || event == "VIDEOSTOPPED") {
            sound.set_listener_volume(1.0f);
        } else if (event == "LOADFAILED") {
            // With count at 99 a failure still reloads and makes it 100; the next one is ignored
            // until an event handled in the menu scene sets count to 0.
            if (count < kMaxReloads) {
                ++count;
                b.load_rewarded_interstitial();
            }
        }
    } catch (const std::exception& e) {
        log_error("AdNetworkB: handling the event '", event, "' failed: ", e.what());
    }
}

MS_REGISTER_TYPE(AdNetworkB);

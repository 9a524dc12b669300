/*
 * Decides whether and from which network an interstitial is shown when its panel is enabled.
 * on_enable starts an internet probe, OnProbe receives the answer, and PlaceAd applies the
 * location's rule on success. Menu and selection placements use network A alone, pause has its own
 * fixed order, and game end follows the priority list. Walk and TryNetwork call each other along
 * that list with count as the position, while AdsIds_Zorv::adsCount is shared by all placements.
 */
#include "ads/Adscaller_Zorv.h"

#include <exception>

#include "ads/AdNetworkA.h"
#include "ads/AdsIds_Zorv.h"
#include "connectivity/CheckInternetPing_Corvane.h"
#include "platform/adsdk/AdSdkB.h"
#include "platform/adsdk/AdSdkC.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/Network.h"
#include "platform/store/SettingsStore.h"

using namespace platform;

namespace {

// AdPriority4 lies beyond this bound, so the walk never reads it.
constexpr int kLastPosition = 3;

int priority_at(int position) {
    switch (position) {
        case 0: return AdsIds_Zorv::AdPriority0;
        case 1: return AdsIds_Zorv::AdPriority1;
        case 2: return AdsIds_Zorv::AdPriority2;
        case 3: return AdsIds_Zorv::AdPriority3;
        default: return -1;
    }
}

void log_failure(const char* what, const std::exception& e) {
    log_error("Adscaller_Zorv: ", what, " failed: ", e.what());
}

// Ad network A's interstitial when one is loaded; no fallback.
void show_network_a_if_ready() {
    if (AdNetworkA::IsInterstitialReady()) AdNetworkA::ShowInterstitial();
}

}  // namespace

void Adscaller_Zorv::describe(Type<Adscaller_Zorv>& t) {
    t.field("adLocation", &Adscaller_Zorv::adLocation)
        .field("AdloadP", &Adscaller_Zorv::AdloadP)
        .field("count", &Adscaller_Zorv::count);
}

void Adscaller_Zorv::on_enable() {
    if (world().service<Network>().reachability() == Reachability::NotReachable) return;
    CheckInternetPing_Corvane* checker = CheckInternetPing_Corvane::_instance.get();
    if (!checker) return;
    // The probe answers through a callback, by which time the panel may have been destroyed.
    Handle<Adscaller_Zorv> self(this);
    checker->CheckInternetConnection([self](bool ok, std::shared_ptr<PingRequest>) {
        if (self) self->OnProbe(ok);
    });
}

void Adscaller_Zorv::OnProbe(bool ok) {
    if (ok) {
        PlaceAd();
        return;
    }
    // A slow or lost ping: only network A's interstitial is tried, as one step of the walk.
    TryNetwork(0);
}

void Adscaller_Zorv::PlaceAd() {
    if (AdsIds_Zorv::IsHuwaieDevice) {
        TryNetwork(2);
        return;
    }
    try {
        switch (adLocation) {
            case AdLocation::MainMenu:
                // At 0 this visit only sets the counter to 1; from then on, menu visits may show
                // an advert. A selection or game-end visit also raises it, so a menu visit after
                // one of those is not held back.
                if (AdsIds_Zorv::adsCount >= 1)
                    show_network_a_if_ready();
                else
                    AdsIds_Zorv::adsCount = 1;
                break;
            case AdLocation::Selection:
                ++AdsIds_Zorv::adsCount;
                show_network_a_if_ready();
                break;
            case AdLocation::Pause:
                ShowPauseAd();
                break;
            case AdLocation::GameEnd: {
                SettingsStore& store = SettingsStore::current();
                store.set_int("AdsShow", 1);
                store.save();
                Walk();
                // TryNetwork catches its own exceptions, so the visit is counted even when a
                // network throws.
                ++AdsIds_Zorv::adsCount;
                break;
            }
        }
    } catch (const std::exception& e) {
        log_failure("showing an interstitial", e);
    }
}

// The order is C, B, A, with a separate try for each: a network with nothing ready passes to the
// next, but one that throws ends the attempt. count is not touched.
void Adscaller_Zorv::ShowPauseAd() {
    try {
        AdSdkC& c = world().service<AdSdkC>();
        if (c.is_ready()) {
            c.show();
            return;
        }
    } catch (const std::exception& e) {
        log_failure("the pause advert of ad network C", e);
        return;
    }
    try {
        AdSdkB& b = world().service<AdSdkB>();
        if (b.has_preloaded_interstitial()) {
            b.show_interstitial();
            return;
        }
        // Starts a load for a later pause, then goes on to network A for this one.
        b.preload_interstitial();
    } catch (const std::exception& e) {
        log_failure("the pause advert of ad network B", e);
        return;
    }
    try {
        show_network_a_if_ready();
    } catch (const std::exception& e) {
        log_failure("the pause advert of ad network A", e);
    }
}

void Adscaller_Zorv::Walk() {
    if (count < 0 || count > kLastPosition) return;
    TryNetwork(priority_at(count));
}

// With codes 0, 1, 2, 3 and only B ready, count goes 0, 1, 2, 3 and returns to 0 once B shows.
// With none ready it reaches 4, where Walk stops the recursion. The step forward also happens for
// a code passed in directly rather than by Walk.
void Adscaller_Zorv::TryNetwork(int code) {
    bool shown = false;
    try {
        switch (code) {
            case 0:
            case 1:
                if (AdNetworkA::IsInterstitialReady()) {
                    AdNetworkA::ShowInterstitial();
                    shown = true;
                }
                break;
            case 2: {
                AdSdkC& c = world().service<AdSdkC>();
                if (c.is_ready()) {
                    c.show();
                    shown = true;
                }
                break;
            }
            case 3: {
                AdSdkB& b = world().service<AdSdkB>();
                if (b.has_preloaded_interstitial()) {
                    b.show_interstitial();
                    shown = true;
                } else {
                    b.preload_interstitial();
                }
                break;
            }
            default:  // not a network: this position tries nothing
                break;
        }
    } catch (const std::exception& e) {
        // After a throw count keeps its value and the walk ends; only network C's failure also
        // removes the loading cover.
        if (code == 2 && AdloadP) world().destroy(AdloadP);
        log_failure(code == 2   ? "trying ad network C"
                    : code == 3 ? "trying ad network B"
                                : "trying ad network A",
                    e);
        return;
    }
    if (shown) {
        count = 0;
        return;
    }
    if (count <= kLastPosition) {
        ++count;
        Walk();
    }
}

MS_REGISTER_TYPE(Adscaller_Zorv);

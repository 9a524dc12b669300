/*
 * Simulates an ad network whose adverts are named by numeric handles and kept in one map per kind,
 * with results arriving later through the base class's event queue. A create call stores the unit
 * and its handlers, a load queues a result after the configured latency, and a show queues the
 * opening and ending. Queued events hold handles rather than pointers and look the advert up on
 * delivery, so events for a destroyed advert vanish. Calls that act on an advert record themselves
 * before changing anything, so one that a test makes throw leaves the state as it was. Injection
 * feeds the same event builders as real loads and shows.
 */
#include "platform/adsdk/AdSdkA.h"

#include <atomic>
#include <iterator>

#include "platform/core/Log.h"

namespace platform {

// The numeric values index kEvents directly, so an enumerator inserted in the middle needs its
// table row at the same place and every later row renumbered.
enum class AdSdkA::Event {
    BannerLoaded,
    BannerFailedToLoad,
    BannerOpened,
    BannerClosed,
    BannerLeftApplication,
    InterstitialLoaded,
    InterstitialFailedToLoad,
    InterstitialOpening,
    InterstitialClosed,
    InterstitialLeftApplication,
    RewardedLoaded,
    RewardedFailedToLoad,
    RewardedOpening,
    RewardedFailedToShow,
    RewardedEarned,
    RewardedClosed,
    NativeLoaded,
    NativeFailedToLoad,
};

namespace {

using Raised = AdEventQueue::Raised;

// Process-wide, so a handle kept in a static from an earlier world never finds a new advert.
uint64_t next_ad_id() {
    // Starts at 1 and serves banners, interstitials, rewarded ads, native loaders and native ads
    // alike, so no two of them share a number. The atomic increment keeps that true when worlds
    // run on different threads.
    static std::atomic<uint64_t> next{1};
    return next++;
}

// One row of kEvents. The kind decides which advert map an event is looked up in, both on delivery
// and in inject_event.
struct EventName {
    const char* name;
    int event;  // AdSdkA::Event
    AdKind kind;
};

// The one table of event names: injection, the record and the docs use these spellings.
constexpr EventName kEvents[] = {
    {"banner_loaded", 0, AdKind::Banner},
    {"banner_failed_to_load", 1, AdKind::Banner},
    {"banner_opened", 2, AdKind::Banner},
    {"banner_closed", 3, AdKind::Banner},
    {"banner_left_application", 4, AdKind::Banner},
    {"interstitial_loaded", 5, AdKind::Interstitial},
    {"interstitial_failed_to_load", 6, AdKind::Interstitial},
    {"interstitial_opening", 7, AdKind::Interstitial},
    {"interstitial_closed", 8, AdKind::Interstitial},
    {"interstitial_left_application", 9, AdKind::Interstitial},
    {"rewarded_loaded", 10, AdKind::Rewarded},
    {"rewarded_failed_to_load", 11, AdKind::Rewarded},
    {"rewarded_opening", 12, AdKind::Rewarded},
    {"rewarded_failed_to_show", 13, AdKind::Rewarded},
    {"rewarded_earned", 14, AdKind::Rewarded},
    {"rewarded_closed", 15, AdKind::Rewarded},
    {"native_loaded", 16, AdKind::Native},
    {"native_failed_to_load", 17, AdKind::Native},
};

// Checked at compile time because event_name and make_event index the table without searching it:
// row 12 must carry event 12, or "rewarded_opening" would be reported for something else. Only the
// numbers are compared, so the spelling and the kind of a new row need care.
static_assert(
    [] {
        for (int i = 0; i < static_cast<int>(std::size(kEvents)); ++i)
            if (kEvents[i].event != i) return false;
        return true;
    }(),
    "kEvents must list the events in the order of AdSdkA::Event");

// The index must be a valid Event value; there is no range check.
const char* event_name(int event) {
    return kEvents[event].name;
}

// Handler calls are bound to copies of the handlers, so a handler that destroys its own advert
// (and with it the stored handlers) keeps running safely.
std::function<void()> bind(const std::function<void()>& f) {
    // An empty handler stays an empty function, so an event nobody listens to is still raised,
    // with no call attached.
    return f;
}
std::function<void()> bind(const AdMessageHandler& f, const std::string& message) {
    // Without this test the lambda would wrap an empty handler and look callable, and calling it
    // would throw std::bad_function_call.
    if (!f) return {};
    return [f, message] { f(message); };
}

// Ids "a" and "b" give "test devices: a,b"; a request with no test devices gives an empty detail
// instead of a bare prefix.
std::string devices_detail(const AdRequest& request) {
    std::string out;
    for (const std::string& id : request.test_device_ids) out += (out.empty() ? "" : ",") + id;
    return out.empty() ? std::string() : "test devices: " + out;
}

}  // namespace

const char* ad_position_name(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "Top";
        case AdPosition::Bottom:
            return "Bottom";
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopRight:
            return "TopRight";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomRight:
            return "BottomRight";
        case AdPosition::Center:
            return "Center";
    }
    return "?";
}

// Only the adaptive size carries parameters: a width of 320 in portrait reads "AnchoredAdaptive
// 320 portrait", and an orientation that is neither portrait nor landscape reads "current".
std::string ad_size_name(const AdSize& size) {
    switch (size.kind) {
        case AdSizeKind::Banner:
            return "Banner";
        case AdSizeKind::SmartBanner:
            return "SmartBanner";
        case AdSizeKind::MediumRectangle:
            return "MediumRectangle";
        case AdSizeKind::IABBanner:
            return "IABBanner";
        case AdSizeKind::Leaderboard:
            return "Leaderboard";
        case AdSizeKind::AnchoredAdaptive: {
            const char* o = size.orientation == AdOrientation::Portrait    ? "portrait"
                            : size.orientation == AdOrientation::Landscape ? "landscape"
                                                                           : "current";
            return cat("AnchoredAdaptive ", size.width_dp, " ", o);
        }
    }
    return "?";
}

AdSdkA::AdSdkA(World& world)
    : AdSdk(world, "A", {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::Native}) {}

// Built once from kEvents on first use, in table order, and shared by later callers. "initialized"
// is not among the names, so it cannot be injected.
const std::vector<std::string>& AdSdkA::event_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const EventName& e : kEvents) out.emplace_back(e.name);
        return out;
    }();
    return names;
}

void AdSdkA::set_ios_app_pause_on_background(bool pause) {
    record_call("set_ios_app_pause_on_background", {}, pause ? "true" : "false");
    ios_pause_ = pause;
}

// Completion is reported through the queue, so on_complete never runs inside this call. With an
// empty id nothing is queued and on_complete is never called.
void AdSdkA::initialize(std::string app_id, std::function<void()> on_complete) {
    record_call("initialize", app_id);
    if (app_id.empty()) {
        log_error(label(),
                  ": initialize: no application id; set the network's app id in the "
                  "deployment config. The SDK stays uninitialised");
        return;
    }
    app_id_ = std::move(app_id);
    initialized_ = true;
    // The id is read from app_id_ on delivery, not captured: if initialize runs twice before the
    // next delivery, both events name the second id.
    raise_later(0.0f, [this, on_complete = std::move(on_complete)]() -> std::optional<Raised> {
        return Raised{"initialized", app_id_, {}, on_complete};
    });
}

// Gives an empty string for an unknown or destroyed handle, which lets callers record a call
// before they check that the advert exists. Native handles are those of delivered adverts, not of
// loaders.
std::string AdSdkA::unit_of(AdKind kind, uint64_t id) const {
    switch (kind) {
        case AdKind::Banner:
            if (auto it = banners_.find(id); it != banners_.end()) return it->second.unit_id;
            break;
        case AdKind::Interstitial:
            if (auto it = interstitials_.find(id); it != interstitials_.end())
                return it->second.unit_id;
            break;
        case AdKind::Rewarded:
            if (auto it = rewardeds_.find(id); it != rewardeds_.end()) return it->second.unit_id;
            break;
        case AdKind::Native:
            if (auto it = natives_.find(id); it != natives_.end()) return it->second.unit_id;
            break;
    }
    return {};
}

// Builds the closure that the queue runs on delivery. It finds the advert, updates its flags and
// returns the name, unit, detail and handler call, or nothing when the advert is gone. Flags
// change before the handler runs, so a loaded handler can ask is_interstitial_loaded and get true,
// or show the advert at once. Capturing this is sound because the queue is a member of the same
// object.
AdEventQueue::Raise AdSdkA::make_event(Event event, uint64_t id, std::string message) {
    return [this, event, id, message = std::move(message)]() -> std::optional<Raised> {
        const int e = static_cast<int>(event);
        const char* name = event_name(e);
        switch (kEvents[e].kind) {
            case AdKind::Banner: {
                auto it = banners_.find(id);
                if (it == banners_.end()) return std::nullopt;
                Banner& b = it->second;
                const BannerHandlers& h = b.handlers;
                std::function<void()> call;
                switch (event) {
                    case Event::BannerLoaded:
                        b.loaded = true;
                        call = bind(h.loaded);
                        break;
                    case Event::BannerFailedToLoad:
                        // A failed refresh also clears an earlier success, so banner_state stops
                        // reporting the banner as visible even though it was showing before the
                        // reload.
                        b.loaded = false;
                        call = bind(h.failed_to_load, message);
                        break;
                    case Event::BannerOpened:
                        call = bind(h.opened);
                        break;
                    case Event::BannerClosed:
                        call = bind(h.closed);
                        break;
                    // Only BannerLeftApplication is left here, since the outer switch has already
                    // narrowed the event to the banner rows.
                    default:
                        call = bind(h.left_application);
                        break;
                }
                return Raised{name, b.unit_id, message, std::move(call)};
            }
            case AdKind::Interstitial: {
                auto it = interstitials_.find(id);
                if (it == interstitials_.end()) return std::nullopt;
                auto& a = it->second;
                const InterstitialHandlers& h = a.handlers;
                std::function<void()> call;
                switch (event) {
                    case Event::InterstitialLoaded:
                        a.loaded = true;
                        call = bind(h.loaded);
                        break;
                    case Event::InterstitialFailedToLoad:
                        a.loaded = false;
                        call = bind(h.failed_to_load, message);
                        break;
                    case Event::InterstitialOpening:
                        call = bind(h.opening);
                        break;
                    case Event::InterstitialClosed:
                        // Only the flag for being on screen ends here. The loaded flag was cleared
                        // by the show call, so an advert reloaded while it was showing stays
                        // loaded after it closes.
                        a.showing = false;
                        call = bind(h.closed);
                        break;
                    default:
                        call = bind(h.left_application);
                        break;
                }
                return Raised{name, a.unit_id, message, std::move(call)};
            }
            case AdKind::Rewarded: {
                auto it = rewardeds_.find(id);
                if (it == rewardeds_.end()) return std::nullopt;
                auto& a = it->second;
                const RewardedHandlers& h = a.handlers;
                std::function<void()> call;
                std::string detail = message;
                switch (event) {
                    case Event::RewardedLoaded:
                        a.loaded = true;
                        call = bind(h.loaded);
                        break;
                    case Event::RewardedFailedToLoad:
                        a.loaded = false;
                        call = bind(h.failed_to_load, message);
                        break;
                    case Event::RewardedOpening:
                        call = bind(h.opening);
                        break;
                    case Event::RewardedFailedToShow:
                        a.showing = false;
                        call = bind(h.failed_to_show, message);
                        break;
                    case Event::RewardedEarned:
                        // The reward is read on delivery, so set_reward called while the video is
                        // still playing changes what it pays. The detail and the handler get the
                        // same value: an amount of 10 and type "coins" are recorded as "10 coins".
                        detail = cat(reward().amount, " ", reward().type);
                        // The handler and reward are copied into the call, so it needs neither the
                        // stored advert nor the SDK's current reward when it runs.
                        if (h.earned_reward) call = [f = h.earned_reward, r = reward()] { f(r); };
                        break;
                    default:
                        a.showing = false;
                        call = bind(h.closed);
                        break;
                }
                return Raised{name, a.unit_id, std::move(detail), std::move(call)};
            }
            case AdKind::Native:
                break;  // native results go through make_native_result
        }
        return std::nullopt;
    };
}

// Decides a load's outcome when it is delivered rather than when it was requested, so changes to
// fill or reachability during the latency count. Anything that is not a banner or an interstitial
// is treated as rewarded; native loads must use make_native_result.
AdEventQueue::Raise AdSdkA::make_load_result(AdKind kind, uint64_t id, uint64_t serial) {
    return [this, kind, id, serial]() -> std::optional<Raised> {
        Event loaded = Event::BannerLoaded, failed = Event::BannerFailedToLoad;
        uint64_t current = 0;
        bool bad_size = false;
        if (kind == AdKind::Banner) {
            auto it = banners_.find(id);
            if (it == banners_.end()) return std::nullopt;
            current = it->second.load_serial;
            // An adaptive banner needs a positive width: 0 fails with kInvalidSizeMessage, while
            // 320 goes on to the normal fill check. The fault shows up as a failed load, not at
            // creation.
            bad_size = it->second.size.kind == AdSizeKind::AnchoredAdaptive &&
                       it->second.size.width_dp <= 0;
        } else if (kind == AdKind::Interstitial) {
            auto it = interstitials_.find(id);
            if (it == interstitials_.end()) return std::nullopt;
            current = it->second.load_serial;
            loaded = Event::InterstitialLoaded;
            failed = Event::InterstitialFailedToLoad;
        } else {
            auto it = rewardeds_.find(id);
            if (it == rewardeds_.end()) return std::nullopt;
            current = it->second.load_serial;
            loaded = Event::RewardedLoaded;
            failed = Event::RewardedFailedToLoad;
        }
        // Tested before finish_load, so an outdated load does not use up a value of the fill
        // sequence. Two quick loads carry serials 1 and 2; when the first is delivered the advert
        // already holds 2, so it is dropped and the second takes the next fill value.
        if (current != serial) return std::nullopt;  // a newer load of the same advert won
        const std::string error = bad_size ? std::string(kInvalidSizeMessage) : finish_load(kind);
        // The event closure is built and run on the spot, so the flags and the handler belong to
        // this delivery and no further frame passes.
        return make_event(error.empty() ? loaded : failed, id, error)();
    };
}

// The serial must be the advert's own stored counter, passed by reference, because
// make_load_result later compares it with the number captured here. The loaded flag is left alone,
// so an advert already loaded can still be shown while its reload is pending.
void AdSdkA::start_load(AdKind kind, uint64_t id, uint64_t& serial) {
    ++serial;
    raise_later(settings(kind).load_latency_s, make_load_result(kind, id, serial));
}

// Banners.

BannerView AdSdkA::create_banner(std::string unit_id, AdSize size, AdPosition position,
                                 BannerHandlers handlers) {
    // The unit id is copied into the record before it is moved into the stored banner below.
    record_call("create_banner", unit_id,
                cat(ad_size_name(size), " at ", ad_position_name(position)));
    const uint64_t id = next_ad_id();
    banners_[id] = Banner{std::move(unit_id), size, position, std::move(handlers)};
    // Injected banner events go to the banner created last.
    newest_banner_ = id;
    return BannerView(id);
}

void AdSdkA::load_banner(BannerView banner, const AdRequest& request) {
    record_call("load_banner", unit_of(AdKind::Banner, banner.id()), devices_detail(request));
    auto it = banners_.find(banner.id());
    if (it == banners_.end()) {
        log_warning(label(), ": load_banner: that banner was destroyed or never created");
        return;
    }
    start_load(AdKind::Banner, banner.id(), it->second.load_serial);
}

void AdSdkA::hide_banner(BannerView banner) {
    record_call("hide_banner", unit_of(AdKind::Banner, banner.id()));
    // Hiding keeps the banner loaded and its events coming, so show_banner brings it back without
    // a new load. An unknown handle is ignored.
    if (auto it = banners_.find(banner.id()); it != banners_.end()) it->second.hidden = true;
}

void AdSdkA::show_banner(BannerView banner) {
    record_call("show_banner", unit_of(AdKind::Banner, banner.id()));
    if (auto it = banners_.find(banner.id()); it != banners_.end()) it->second.hidden = false;
}

void AdSdkA::destroy_banner(BannerView banner) {
    record_call("destroy_banner", unit_of(AdKind::Banner, banner.id()));
    // Erasing the entry also cancels its pending load, because the queued closure no longer finds
    // the banner.
    banners_.erase(banner.id());
}

std::optional<BannerState> AdSdkA::banner_state(BannerView banner) const {
    auto it = banners_.find(banner.id());
    if (it == banners_.end()) return std::nullopt;
    const Banner& b = it->second;
    // The last value is visibility: a banner must be loaded and not hidden. A banner shown before
    // its load finishes becomes visible when the loaded event is delivered.
    return BannerState{b.unit_id, b.size, b.position, b.loaded, b.loaded && !b.hidden};
}

// Interstitials.

InterstitialAd AdSdkA::create_interstitial(std::string unit_id, InterstitialHandlers handlers) {
    record_call("create_interstitial", unit_id);
    const uint64_t id = next_ad_id();
    interstitials_[id] = {std::move(unit_id), std::move(handlers)};
    newest_interstitial_ = id;
    return InterstitialAd(id);
}

void AdSdkA::load_interstitial(InterstitialAd ad, const AdRequest& request) {
    record_call("load_interstitial", unit_of(AdKind::Interstitial, ad.id()),
                devices_detail(request));
    auto it = interstitials_.find(ad.id());
    if (it == interstitials_.end()) {
        log_warning(label(),
                    ": load_interstitial: that interstitial was destroyed or never created");
        return;
    }
    start_load(AdKind::Interstitial, ad.id(), it->second.load_serial);
}

bool AdSdkA::is_interstitial_loaded(InterstitialAd ad) {
    record_call("is_interstitial_loaded", unit_of(AdKind::Interstitial, ad.id()));
    auto it = interstitials_.find(ad.id());
    return it != interstitials_.end() && it->second.loaded;
}

void AdSdkA::show_interstitial(InterstitialAd ad) {
    record_call("show_interstitial", unit_of(AdKind::Interstitial, ad.id()));
    auto it = interstitials_.find(ad.id());
    // An interstitial that is not ready produces a warning and no event, so its handlers hear
    // nothing. A rewarded ad reports the same case through its failed_to_show handler.
    if (it == interstitials_.end() || !it->second.loaded) {
        log_warning(label(), ": show_interstitial: ",
                    it == interstitials_.end() ? "that interstitial was destroyed or never created"
                                               : "the interstitial is not loaded",
                    "; nothing is shown");
        return;
    }
    // Cleared at the call and not at the opening, so a second show before the advert opens is
    // refused. Each show needs its own load.
    it->second.loaded = false;
    it->second.showing = true;
    // Both delays count from the show call. With the default 0 s opening and 0.5 s watch time, the
    // advert opens on the next delivery and closes half a second after the call.
    const float end = open_latency_s() + watch_s();
    const uint64_t token = begin_on_screen(AdKind::Interstitial, it->second.unit_id, ad.id(), end);
    raise_later(open_latency_s(), make_event(Event::InterstitialOpening, ad.id()));
    // The close is tied to this showing's token, so it is dropped if the player closes early, and
    // being the last event it takes the advert off the screen.
    raise_later(end, until_closed(token, make_event(Event::InterstitialClosed, ad.id()), true));
}

// Queued without until_closed, since this showing's token already counts as closed and the event
// would be dropped with the rest. The handler therefore still gets one close.
void AdSdkA::closed_early(const OnScreen& shown) {
    // The player's close: the advert ends now, and a rewarded one without its reward.
    raise_later(0.0f, make_event(shown.kind == AdKind::Rewarded ? Event::RewardedClosed
                                                                : Event::InterstitialClosed,
                                 shown.ad));
}

void AdSdkA::destroy_interstitial(InterstitialAd ad) {
    record_call("destroy_interstitial", unit_of(AdKind::Interstitial, ad.id()));
    interstitials_.erase(ad.id());
}

// Rewarded videos.

RewardedAd AdSdkA::create_rewarded(std::string unit_id, RewardedHandlers handlers) {
    record_call("create_rewarded", unit_id);
    const uint64_t id = next_ad_id();
    rewardeds_[id] = {std::move(unit_id), std::move(handlers)};
    newest_rewarded_ = id;
    return RewardedAd(id);
}

void AdSdkA::load_rewarded(RewardedAd ad, const AdRequest& request) {
    record_call("load_rewarded", unit_of(AdKind::Rewarded, ad.id()), devices_detail(request));
    auto it = rewardeds_.find(ad.id());
    if (it == rewardeds_.end()) {
        log_warning(label(), ": load_rewarded: that rewarded ad was destroyed or never created");
        return;
    }
    start_load(AdKind::Rewarded, ad.id(), it->second.load_serial);
}

bool AdSdkA::is_rewarded_loaded(RewardedAd ad) {
    record_call("is_rewarded_loaded", unit_of(AdKind::Rewarded, ad.id()));
    auto it = rewardeds_.find(ad.id());
    return it != rewardeds_.end() && it->second.loaded;
}

void AdSdkA::show_rewarded(RewardedAd ad) {
    record_call("show_rewarded", unit_of(AdKind::Rewarded, ad.id()));
    auto it = rewardeds_.find(ad.id());
    if (it == rewardeds_.end()) {
        log_warning(label(),
                    ": show_rewarded: that rewarded ad was destroyed or never created; "
                    "nothing is shown");
        return;
    }
    const uint64_t id = ad.id();
    const float open = open_latency_s();
    const float end = open + watch_s();
    if (!it->second.loaded || it->second.showing) {
        // The refusal arrives after the opening latency like a real show result, so the caller
        // must wait for the event instead of expecting an answer from this call.
        raise_later(open, make_event(Event::RewardedFailedToShow, id, kNotReadyMessage));
        return;
    }
    // Used up before the outcome is chosen, so a show set to FailedToShow also costs the loaded
    // advert and a new load is needed.
    it->second.loaded = false;  // a rewarded ad shows once
    switch (settings(AdKind::Rewarded).show) {
        case AdShowOutcome::Watched: {
            it->second.showing = true;
            const uint64_t token = begin_on_screen(AdKind::Rewarded, it->second.unit_id, id, end);
            raise_later(open, make_event(Event::RewardedOpening, id));
            // The reward and the close are due at the same moment. The reward is queued first and
            // is not the last event, so the advert stays on screen until the close.
            raise_later(end, until_closed(token, make_event(Event::RewardedEarned, id), false));
            raise_later(end, until_closed(token, make_event(Event::RewardedClosed, id), true));
            break;
        }
        // The same timeline as a watched video but with no earned event; the game learns of the
        // missing reward only from a close without one.
        case AdShowOutcome::Skipped: {
            it->second.showing = true;
            const uint64_t token = begin_on_screen(AdKind::Rewarded, it->second.unit_id, id, end);
            raise_later(open, make_event(Event::RewardedOpening, id));
            raise_later(end, until_closed(token, make_event(Event::RewardedClosed, id), true));
            break;
        }
        // The advert never counts as showing and no screen entry is made, so there is no opening
        // or close event, only the failure.
        case AdShowOutcome::FailedToShow:
            raise_later(open, make_event(Event::RewardedFailedToShow, id, kShowFailedMessage));
            break;
    }
}

void AdSdkA::destroy_rewarded(RewardedAd ad) {
    record_call("destroy_rewarded", unit_of(AdKind::Rewarded, ad.id()));
    rewardeds_.erase(ad.id());
}

// Native adverts.

AdEventQueue::Raise AdSdkA::make_native_result(uint64_t loader_id, std::optional<bool> forced,
                                               std::string message) {
    return [this, loader_id, forced, message = std::move(message)]() -> std::optional<Raised> {
        auto it = native_loaders_.find(loader_id);
        if (it == native_loaders_.end()) return std::nullopt;
        // The loader is taken out of the map before anything else, because each request gives
        // exactly one result.
        NativeLoader loader = std::move(it->second);
        native_loaders_.erase(it);
        const std::string error =
            forced ? (*forced ? std::string() : message) : finish_load(AdKind::Native);
        if (!error.empty())
            return Raised{"native_failed_to_load", loader.unit_id, error,
                          bind(loader.handlers.failed_to_load, error)};
        const uint64_t ad = next_ad_id();
        // The assets are those the SDK holds at this moment, and the call to action starts unset
        // until register_call_to_action supplies one.
        natives_[ad] = Native{loader.unit_id, native_assets_, {}};
        std::function<void()> call;
        if (loader.handlers.loaded) call = [f = loader.handlers.loaded, ad] { f(NativeAd(ad)); };
        return Raised{"native_loaded", loader.unit_id, {}, std::move(call)};
    };
}

void AdSdkA::load_native(std::string unit_id, const AdRequest& request, NativeHandlers handlers) {
    record_call("load_native", unit_id, devices_detail(request));
    const uint64_t loader = next_ad_id();
    NativeLoader l{std::move(unit_id), std::move(handlers)};
    // A copy is kept after the loader itself is consumed, so inject_event can repeat the latest
    // request with the same unit and handlers.
    last_native_loader_ = l;
    native_loaders_[loader] = std::move(l);
    raise_later(settings(AdKind::Native).load_latency_s, make_native_result(loader, {}, {}));
}

std::optional<NativeAdAssets> AdSdkA::native_assets(NativeAd ad) const {
    auto it = natives_.find(ad.id());
    if (it == natives_.end()) return std::nullopt;
    return it->second.assets;
}

// Returns false and stores nothing when the advert is gone or the object is empty. Registering
// again replaces the earlier object.
bool AdSdkA::register_call_to_action(NativeAd ad, SceneObject object) {
    record_call("register_call_to_action", unit_of(AdKind::Native, ad.id()), object.name());
    auto it = natives_.find(ad.id());
    if (it == natives_.end() || !object) return false;
    it->second.call_to_action = object;
    return true;
}

SceneObject AdSdkA::call_to_action(NativeAd ad) const {
    auto it = natives_.find(ad.id());
    return it == natives_.end() ? SceneObject() : it->second.call_to_action;
}

void AdSdkA::destroy_native(NativeAd ad) {
    record_call("destroy_native", unit_of(AdKind::Native, ad.id()));
    natives_.erase(ad.id());
}

// Injection.

bool AdSdkA::inject_event(std::string_view name, std::string message) {
    const EventName* found = nullptr;
    for (const EventName& e : kEvents)
        if (name == e.name) found = &e;
    if (!found) {
        log_error(label(), ": inject_event: unknown event '", name,
                  "'; use one of the names listed in docs/adsdk.md. Nothing is raised");
        return false;
    }
    const Event event = static_cast<Event>(found->event);
    if (found->kind == AdKind::Native) {
        if (!last_native_loader_) {
            log_warning(label(), ": inject_event '", name,
                        "': no native advert was ever requested");
            return false;
        }
        // A fresh loader id keeps the injected result apart from a real request still waiting,
        // which later delivers its own result.
        const uint64_t loader = next_ad_id();
        native_loaders_[loader] = *last_native_loader_;
        raise_later(0.0f, make_native_result(loader, event == Event::NativeLoaded, message));
        return true;
    }
    const uint64_t id = found->kind == AdKind::Banner         ? newest_banner_
                        : found->kind == AdKind::Interstitial ? newest_interstitial_
                                                              : newest_rewarded_;
    // Only the newest advert of the kind counts: if banner 8 was created after banner 5 and then
    // destroyed, the injection is refused even though 5 still exists.
    const bool alive = found->kind == AdKind::Banner         ? banners_.count(id) != 0
                       : found->kind == AdKind::Interstitial ? interstitials_.count(id) != 0
                                                             : rewardeds_.count(id) != 0;
    if (!alive) {
        log_warning(label(), ": inject_event '", name, "': no ", ad_kind_name(found->kind),
                    " advert exists to raise it");
        return false;
    }
    const bool failure =
        event == Event::BannerFailedToLoad || event == Event::InterstitialFailedToLoad ||
        event == Event::RewardedFailedToLoad || event == Event::RewardedFailedToShow;
    // The message is passed on only for failure events; for the others it is discarded, so the
    // record shows no detail a real event would lack.
    raise_later(0.0f, make_event(event, id, failure ? std::move(message) : std::string()));
    return true;
}

}  // namespace platform

/*
 * Simulates an ad network that holds one interstitial and one rewarded video and reports
 * everything as strings to a single listener looked up by object name. Public calls check the
 * state, then queue raises with raise_later; the ready flags turn true only when a raise runs, so
 * a caller sees a load finish on the frame its event is delivered. Both kinds share showing_, so
 * one show blocks the other until a hidden or display-failed event clears it. The key has to be
 * set before initialize, and initialize has to succeed before a load can.
 */
#include "platform/adsdk/AdSdkB.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace platform {

using Raised = AdEventQueue::Raised;

AdSdkB::AdSdkB(World& world) : AdSdk(world, "B", {AdKind::Interstitial, AdKind::Rewarded}) {}

void AdSdkB::set_sdk_key(std::string key) {
    record_call("set_sdk_key", {}, key.empty() ? "empty" : "set");  // the key itself stays out
    sdk_key_ = std::move(key);
}

void AdSdkB::initialize() {
    record_call("initialize");
    if (sdk_key_.empty()) {
        log_error(label(),
                  ": initialize: no SDK key; set the network's sdk key in the "
                  "deployment config. The SDK stays uninitialised");
        return;
    }
    initialized_ = true;
}

void AdSdkB::set_event_listener(std::string object_name, Listener on_event) {
    record_call("set_event_listener", object_name);
    if (object_name.empty()) {
        log_error(label(), ": set_event_listener: no object name; events will reach nobody");
    }
    listener_name_ = std::move(object_name);
    listener_ = std::move(on_event);
}

// LOADFAILED is absent here because the string does not say which kind failed; start_load clears
// the right flag itself. An injected LOADFAILED therefore changes no state.
void AdSdkB::apply_state(const std::string& event) {
    if (event == kLoadedInterstitial) interstitial_ready_ = true;
    if (event == kLoadedRewarded) rewarded_ready_ = true;
    if (event == kHiddenInterstitial || event == kHiddenRewarded || event == kDisplayFailed)
        showing_ = false;
}

AdEventQueue::Raise AdSdkB::make_event(std::string event) {
    // Runs at delivery, not when queued, so the listener and its object are looked up as they are
    // then. State is applied first and even when nobody listens, which keeps the ready flags and
    // showing_ correct without a listener.
    return [this, event = std::move(event)]() -> std::optional<Raised> {
        apply_state(event);
        std::function<void()> call;
        // The SDK talks to the listener object by name: no such object, nobody hears it.
        if (listener_ && !listener_name_.empty() && world().find(listener_name_)) {
            // The call owns copies of the listener and the string, so a handler may register a new
            // listener while it runs without destroying itself.
            call = [f = listener_, event] { f(event); };
        } else if (!listener_name_.empty() || listener_) {
            // With neither a name nor a callback registered, the event passes without a warning.
            log_warning(label(), ": no active object named '", listener_name_, "' to receive ",
                        event, "; the event is lost");
        }
        return Raised{event, listener_name_, {}, std::move(call)};
    };
}

void AdSdkB::start_load(bool rewarded) {
    uint64_t& serial = rewarded ? rewarded_serial_ : interstitial_serial_;
    // Each kind counts its own loads, and a raise whose number is no longer current drops out. Two
    // preloads in a row get 1 and 2; when the first falls due it finds 2 and reports nothing, so
    // only the second answers. A rewarded load leaves the interstitial's count alone.
    const uint64_t mine = ++serial;
    const AdKind kind = rewarded ? AdKind::Rewarded : AdKind::Interstitial;
    if (!initialized_)
        log_warning(label(), ": ", rewarded ? "load_rewarded_interstitial" : "preload_interstitial",
                    " before initialize; the load fails");
    // The result string is only known when the load ends, so the raise picks it then.
    raise_later(settings(kind).load_latency_s,
                [this, rewarded, kind, mine]() -> std::optional<Raised> {
                    if ((rewarded ? rewarded_serial_ : interstitial_serial_) != mine)
                        return std::nullopt;
                    // An empty string from finish_load means the load succeeded; any other text is
                    // the error and ends up in the event's detail.
                    const std::string error = initialized_ ? finish_load(kind) : "not initialised";
                    bool& ready = rewarded ? rewarded_ready_ : interstitial_ready_;
                    if (!error.empty()) ready = false;
                    const char* event = !error.empty() ? kLoadFailed
                                        : rewarded     ? kLoadedRewarded
                                                       : kLoadedInterstitial;
                    // The raise is built and run on the spot, so the ready flag and the listener
                    // lookup belong to this same delivery rather than to another trip through the
                    // queue.
                    auto raised = make_event(event)();
                    if (raised) raised->detail = error;
                    return raised;
                });
}

void AdSdkB::load_rewarded_interstitial() {
    record_call("load_rewarded_interstitial");
    start_load(true);
}

bool AdSdkB::is_rewarded_interstitial_ready() {
    record_call("is_rewarded_interstitial_ready");
    return rewarded_ready_;
}

void AdSdkB::show_rewarded_interstitial() {
    record_call("show_rewarded_interstitial");
    if (!rewarded_ready_ || showing_) {
        log_warning(label(), ": show_rewarded_interstitial: ",
                    showing_ ? "an advert is already showing" : "no rewarded interstitial is ready",
                    "; nothing is shown");
        return;
    }
    // The video is used up before the outcome is known, so a show that fails also needs a new
    // load.
    rewarded_ready_ = false;
    const float open = open_latency_s();
    // Both delays count from this call: with an open latency of 0.5 s and a watch time of 5 s, the
    // video is displayed at 0.5 and ends at 5.5.
    const float end = open + watch_s();
    const AdShowOutcome outcome = settings(AdKind::Rewarded).show;
    if (outcome == AdShowOutcome::FailedToShow) {
        raise_later(open, make_event(kDisplayFailed));
        return;
    }
    // Set now rather than at DISPLAYEDREWARDED, so a second show during the open latency is
    // refused.
    showing_ = true;
    const uint64_t token = begin_on_screen(AdKind::Rewarded, "rewarded", 0, end);
    raise_later(open, make_event(kDisplayedRewarded));
    raise_later(open, make_event(kVideoBegan));
    // The closing events share one delay and are queued in the order the listener should hear
    // them. HIDDENREWARDED comes last and alone passes true, since it is the one that ends the
    // show and clears showing_.
    raise_later(end, until_closed(token, make_event(kVideoStopped), false));
    if (outcome == AdShowOutcome::Watched)
        raise_later(end, until_closed(token, make_event(cat(kRewardApproved, "|", reward().amount)),
                                      false));
    else
        raise_later(end, until_closed(token, make_event(kUserClosedEarly), false));
    raise_later(end, until_closed(token, make_event(kHiddenRewarded), true));
}

// Sends the closing events without delay and without a reward, whatever outcome was configured.
// The hidden event is needed in both branches, because it resets showing_ and so allows the next
// show.
void AdSdkB::closed_early(const OnScreen& shown) {
    if (shown.kind == AdKind::Rewarded) {
        raise_later(0.0f, make_event(kVideoStopped));
        raise_later(0.0f, make_event(kUserClosedEarly));
        raise_later(0.0f, make_event(kHiddenRewarded));
    } else {
        raise_later(0.0f, make_event(kHiddenInterstitial));
    }
}

void AdSdkB::preload_interstitial() {
    record_call("preload_interstitial");
    start_load(false);
}

bool AdSdkB::has_preloaded_interstitial() {
    record_call("has_preloaded_interstitial");
    return interstitial_ready_;
}

void AdSdkB::show_interstitial() {
    record_call("show_interstitial");
    if (!interstitial_ready_ || showing_) {
        log_warning(label(), ": show_interstitial: ",
                    showing_ ? "an advert is already showing" : "no interstitial is preloaded",
                    "; nothing is shown");
        return;
    }
    // The configured show outcome is not read for interstitials: a ready one is displayed and
    // later hidden.
    interstitial_ready_ = false;
    showing_ = true;
    const float end = open_latency_s() + watch_s();
    const uint64_t token = begin_on_screen(AdKind::Interstitial, "interstitial", 0, end);
    raise_later(open_latency_s(), make_event(kDisplayedInterstitial));
    raise_later(end, until_closed(token, make_event(kHiddenInterstitial), true));
}

bool AdSdkB::inject_event(std::string event) {
    if (event.empty()) {
        log_error(label(), ": inject_event: an empty event string; nothing is raised");
        return false;
    }
    // Takes the same path as real events, so an injected HIDDENINTER also clears showing_, while a
    // string the SDK does not know reaches the listener without touching state.
    raise_later(0.0f, make_event(std::move(event)));
    return true;
}

}  // namespace platform

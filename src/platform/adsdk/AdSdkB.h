#pragma once
// Ad network B, simulated: one interstitial and one rewarded interstitial, preloaded and shown
// by call, everything else reported as event STRINGS to one listener registered by its object
// name ("REWARDAPPROVEDINFO|10": fields separated by '|'). An event reaches the listener only
// while an active object of that name exists, on the main thread, on a frame after the call
// that caused it. The SDK key comes from the caller (deployment config) and is never logged.
#include <functional>
#include <string>
#include <vector>

#include "platform/adsdk/AdSdk.h"

namespace platform {

class AdSdkB : public AdSdk {
public:
    // The event strings the SDK raises (docs/adsdk.md gives when).
    static constexpr const char* kLoadedInterstitial = "LOADEDINTER";
    static constexpr const char* kLoadedRewarded = "LOADEDREWARDED";
    static constexpr const char* kLoadFailed = "LOADFAILED";
    static constexpr const char* kDisplayedInterstitial = "DISPLAYEDINTER";
    static constexpr const char* kHiddenInterstitial = "HIDDENINTER";
    static constexpr const char* kDisplayedRewarded = "DISPLAYEDREWARDED";
    static constexpr const char* kHiddenRewarded = "HIDDENREWARDED";
    static constexpr const char* kVideoBegan = "VIDEOBEGAN";
    static constexpr const char* kVideoStopped = "VIDEOSTOPPED";
    static constexpr const char* kRewardApproved = "REWARDAPPROVEDINFO";  // + "|<amount>"
    static constexpr const char* kUserClosedEarly = "USERCLOSEDEARLY";
    static constexpr const char* kDisplayFailed = "DISPLAYFAILED";

    using Listener = std::function<void(const std::string& event)>;

    /// The world's ad network B (interstitial, rewarded), without its key, not initialised.
    explicit AdSdkB(World& world);

    /// The SDK key of the deployment; needed before initialize().
    void set_sdk_key(std::string key);
    /// True once a non-empty key was set.
    bool has_sdk_key() const { return !sdk_key_.empty(); }
    /// Starts the SDK. Without an SDK key it logs an error and stays uninitialised (its loads
    /// then fail with LOADFAILED).
    void initialize();
    /// True once initialize() found a key.
    bool initialized() const { return initialized_; }

    /// Event strings go to `on_event` while an active object named object_name exists; a new
    /// registration replaces the old one.
    void set_event_listener(std::string object_name, Listener on_event);
    /// The object name of the registered listener ("" when none).
    const std::string& listener_name() const { return listener_name_; }

    /// LOADEDREWARDED or LOADFAILED after the rewarded latency.
    void load_rewarded_interstitial();
    /// True from LOADEDREWARDED until the video is shown (the call is recorded).
    bool is_rewarded_interstitial_ready();
    /// A ready video, by the rewarded show outcome: watched → DISPLAYEDREWARDED, VIDEOBEGAN,
    /// then VIDEOSTOPPED, REWARDAPPROVEDINFO|<amount>, HIDDENREWARDED; skipped → the same with
    /// USERCLOSEDEARLY instead of the reward; failed → DISPLAYFAILED. Not ready: a warning,
    /// nothing.
    void show_rewarded_interstitial();

    /// LOADEDINTER or LOADFAILED after the interstitial latency.
    void preload_interstitial();
    /// True from LOADEDINTER until the interstitial is shown (the call is recorded).
    bool has_preloaded_interstitial();
    /// A preloaded interstitial: DISPLAYEDINTER, then HIDDENINTER after the watch time.
    /// None preloaded: a warning, nothing.
    void show_interstitial();

    /// Raises the string verbatim to the listener on a later frame. LOADEDINTER and
    /// LOADEDREWARDED also make that advert ready. An empty string logs an error, answers false.
    bool inject_event(std::string event);

protected:
    void closed_early(const OnScreen& shown) override;

private:
    /// The raise of one event string: updates the SDK's state, then calls the listener.
    AdEventQueue::Raise make_event(std::string event);
    void apply_state(const std::string& event);
    void start_load(bool rewarded);

    std::string sdk_key_;
    bool initialized_ = false;
    std::string listener_name_;
    Listener listener_;
    bool interstitial_ready_ = false;
    bool rewarded_ready_ = false;
    bool showing_ = false;
    uint64_t interstitial_serial_ = 0;
    uint64_t rewarded_serial_ = 0;
};

}  // namespace platform

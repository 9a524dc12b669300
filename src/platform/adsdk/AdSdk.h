#pragma once
// What the three simulated ad network SDKs share: the simulation settings (fill, latency, show
// outcome, reachability), the queue that delivers their events on the main thread in the
// service's update hook, the record of every call the game made and every event raised, and
// failures a test can make an SDK call throw. See docs/adsdk.md.
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adsdk/AdEventQueue.h"
#include "platform/adsdk/AdTypes.h"
#include "platform/core/Service.h"

namespace platform {

/// What a simulated SDK call throws when a test asked it to fail (see AdSdk::fail_call).
class AdSdkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AdSdk : public Service {
public:
    static constexpr size_t kDefaultRecordLimit = 4096;
    static constexpr float kDefaultOpenLatency_s = 0.0f;
    static constexpr float kDefaultWatch_s = 0.5f;
    /// The failure message of a load that found no advert.
    static constexpr const char* kNoFillMessage = "No fill.";
    /// The failure message of a load while the network is switched off.
    static constexpr const char* kUnreachableMessage =
        "Network error: the network is not reachable.";

    /// "A", "B" or "C": the network's key in the ads config.
    const std::string& short_name() const { return short_name_; }
    /// "ad network A": how log lines name the network.
    const std::string& label() const { return label_; }

    // Simulation settings.
    /// Loads fail with kUnreachableMessage while false (adverts already loaded still show).
    bool reachable() const { return reachable_; }
    void set_reachable(bool reachable) { reachable_ = reachable; }
    /// Whether this network serves that kind of advert.
    bool serves(AdKind kind) const;
    /// The kinds this network serves, in config order.
    const std::vector<AdKind>& kinds() const { return kinds_; }
    /// The config key of a kind for this network ("video" for ad network C's default placement).
    virtual const char* kind_key(AdKind kind) const { return ad_kind_name(kind); }
    /// False for a network whose adverts pay no reward amount (C only reports a result).
    virtual bool pays_rewards() const { return true; }

    /// The kind's fill, latency and show outcome (the defaults until set: always fills, 0.25 s).
    const AdKindSettings& settings(AdKind kind) const;
    /// Replaces a kind's settings and starts its fill sequence again. A kind the network does
    /// not serve, an empty fill list or a negative latency logs an error and changes nothing.
    void set_settings(AdKind kind, AdKindSettings settings);
    /// Every load of the kind fills (true) or finds nothing (false).
    void set_fill(AdKind kind, bool fill);
    /// Successive loads take these results in turn; the last one repeats.
    void set_fill_sequence(AdKind kind, std::vector<bool> fill);
    /// Real seconds from a load to its result; negative or non-finite: error, old one kept. The
    /// fill sequence goes on where it was. A kind the network does not serve: error, no change.
    void set_load_latency(AdKind kind, float latency_s);
    /// How later shows of a video kind end; a kind the network does not serve: error, no change.
    void set_show_outcome(AdKind kind, AdShowOutcome outcome);

    /// Real seconds from a show call to the advert opening.
    float open_latency_s() const { return open_latency_s_; }
    /// Real seconds an opened advert stays on screen before it ends (reward, close).
    float watch_s() const { return watch_s_; }
    /// Negative or non-finite values log an error and keep the old timing.
    void set_show_timing(float open_latency_s, float watch_s);
    /// What a watched rewarded advert pays.
    const AdReward& reward() const { return reward_; }
    /// What later watched rewarded adverts pay.
    void set_reward(AdReward reward) { reward_ = std::move(reward); }

    // Failures inside SDK calls, for the callers' error handling.
    /// From now on the SDK call of that name ("show_interstitial", "is_ready"...) throws
    /// AdSdkError(message), after it has been recorded.
    void fail_call(std::string call, std::string message);
    /// Every SDK call works again.
    void clear_call_failures() { call_failures_.clear(); }

    // The record.
    /// The calls and events recorded, oldest first, at most the record limit (newest kept).
    const std::deque<AdRecord>& records() const { return records_; }
    /// The recorded calls of that name, in order.
    std::vector<AdRecord> calls(std::string_view name) const;
    /// The names of the events raised so far, in order (dropped events are not in it).
    std::vector<std::string> events() const;
    /// Number of recorded calls and events of that name.
    int count(std::string_view name) const;
    /// Forgets every recorded call and event.
    void clear_records() { records_.clear(); }
    /// Keeps at most that many newest lines (a long headless run must not grow without end).
    void set_record_limit(size_t limit);

    /// Events queued and not yet delivered.
    size_t pending_events() const { return queue_.size(); }

    // The full-screen advert on screen (the window draws it over the game).
    struct OnScreen {
        AdKind kind = AdKind::Interstitial;
        std::string id;           // unit or placement
        double opened_real_s = 0.0;
        double ends_real_s = 0.0;  // when it ends if the player watches it to the end
        uint64_t token = 0;
        uint64_t ad = 0;  // the network's own handle of the showing advert
    };
    /// The advert shown now, from its show until its last event; none otherwise.
    const std::optional<OnScreen>& on_screen() const { return on_screen_; }
    /// Real seconds until the advert on screen ends by itself (0 when none).
    double on_screen_left_s() const;
    /// The player closes the advert on screen before its end: its remaining events are dropped
    /// and the network reports it closed early (a rewarded one pays nothing). False when none.
    bool close_on_screen();

    /// Delivers the events that are due, in order; a handler that throws is logged and the
    /// rest are still delivered.
    void on_update(float dt_s) override;

protected:
    AdSdk(World& world, std::string short_name, std::vector<AdKind> kinds);

    /// Records a call the game made; throws AdSdkError when a failure was set for it.
    void record_call(std::string_view name, std::string id = {}, std::string detail = {});
    /// Queues an event delay_s real seconds from now; it never arrives before the next frame.
    void raise_later(float delay_s, AdEventQueue::Raise raise);
    /// The outcome of a load of that kind finishing now: "" when it filled, else the failure
    /// message. Takes the next value of the kind's fill sequence when the network is reachable.
    std::string finish_load(AdKind kind);
    /// Per-frame work of a network before its events are delivered.
    virtual void on_frame() {}
    /// Marks an advert on screen for end_s real seconds from now; returns its token.
    uint64_t begin_on_screen(AdKind kind, std::string id, uint64_t ad, float end_s);
    /// An end-of-advert event of that showing: dropped once the player closed it early; `last`
    /// (the final one) takes the advert off the screen.
    AdEventQueue::Raise until_closed(uint64_t token, AdEventQueue::Raise raise, bool last);
    /// Raises what the network reports when the player closes an advert early.
    virtual void closed_early(const OnScreen& shown) { (void)shown; }

    double now_real_s() const;
    int64_t frame() const;

private:
    void add_record(bool is_event, std::string_view name, std::string id, std::string detail);
    bool check_kind(AdKind kind, const char* what) const;

    std::string short_name_;
    std::string label_;
    std::vector<AdKind> kinds_;
    struct KindState {
        AdKindSettings settings;
        size_t drawn = 0;
    };
    std::array<KindState, kAdKindCount> kind_states_{};
    bool reachable_ = true;
    float open_latency_s_ = kDefaultOpenLatency_s;
    float watch_s_ = kDefaultWatch_s;
    AdReward reward_;

    std::map<std::string, std::string, std::less<>> call_failures_;
    std::deque<AdRecord> records_;
    size_t record_limit_ = kDefaultRecordLimit;
    uint64_t next_record_seq_ = 1;
    AdEventQueue queue_;
    std::optional<OnScreen> on_screen_;
    std::vector<uint64_t> closed_tokens_;
    uint64_t next_token_ = 1;
};

}  // namespace platform

#pragma once
// Ad network A, simulated: banners, interstitials, rewarded videos and native adverts, each an
// advert object created for a unit id with handlers for its events. Loads finish after the
// kind's latency with the kind's fill; shows open and end on later frames. Every event arrives
// on the main thread in this service's update hook, never inside the call that caused it.
// Unit ids, the application id and test-device ids come from the caller (deployment config).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adsdk/AdSdk.h"
#include "platform/core/SceneObject.h"

namespace platform {

/// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
/// "Top", "Bottom", "TopLeft"...
const char* ad_position_name(AdPosition position);

enum class AdSizeKind {
    Banner,
    SmartBanner,
    MediumRectangle,
    IABBanner,
    Leaderboard,
    AnchoredAdaptive
};
enum class AdOrientation { Current, Portrait, Landscape };

/// A banner size: one of the standard sizes, or an anchored adaptive banner of a width.
struct AdSize {
    AdSizeKind kind = AdSizeKind::Banner;
    int width_dp = 0;  // anchored adaptive only; must be above 0
    AdOrientation orientation = AdOrientation::Current;

    /// The anchored adaptive banner for that width (display-independent pixels).
    static AdSize anchored_adaptive(int width_dp,
                                    AdOrientation orientation = AdOrientation::Current) {
        return AdSize{AdSizeKind::AnchoredAdaptive, width_dp, orientation};
    }
    bool operator==(const AdSize&) const = default;
};
/// "Banner", "SmartBanner"... or "AnchoredAdaptive 412 current".
std::string ad_size_name(const AdSize& size);

/// A handle to one advert object of the SDK; empty until created. Ids are never reused, so a
/// handle to a destroyed advert (or one from another world) simply finds nothing.
template <typename Tag>
class AdRef {
public:
    /// The empty handle (id 0, false), or the handle of the advert with that id.
    AdRef() = default;
    explicit AdRef(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const AdRef&) const = default;

private:
    uint64_t id_ = 0;
};
using BannerView = AdRef<struct BannerViewTag>;
using InterstitialAd = AdRef<struct InterstitialAdTag>;
using RewardedAd = AdRef<struct RewardedAdTag>;
using NativeAd = AdRef<struct NativeAdTag>;

using AdMessageHandler = std::function<void(const std::string& message)>;

// Every handler may stay empty; the {} lets callers name only the ones they need
// ({.loaded = ..., .closed = ...}) without missing-initialiser warnings.

struct BannerHandlers {
    std::function<void()> loaded{};
    AdMessageHandler failed_to_load{};
    std::function<void()> opened{};
    std::function<void()> closed{};
    std::function<void()> left_application{};
};

struct InterstitialHandlers {
    std::function<void()> loaded{};
    AdMessageHandler failed_to_load{};
    std::function<void()> opening{};
    std::function<void()> closed{};
    std::function<void()> left_application{};
};

struct RewardedHandlers {
    std::function<void()> loaded{};
    AdMessageHandler failed_to_load{};
    std::function<void()> opening{};
    AdMessageHandler failed_to_show{};
    std::function<void(const AdReward&)> earned_reward{};
    std::function<void()> closed{};
};

struct NativeHandlers {
    std::function<void(NativeAd)> loaded{};
    AdMessageHandler failed_to_load{};
};

/// What a native advert shows; images and logos are texture names.
struct NativeAdAssets {
    std::string headline = "Simulated advert";
    std::string body = "An advert served by the simulated ad network A.";
    std::string call_to_action = "Install";
    std::string icon_texture = "native_icon";
    std::vector<std::string> images{"native_image"};
    std::string ad_choices_texture = "native_ad_choices";
};

/// A banner as the simulated screen has it.
struct BannerState {
    std::string unit_id;
    AdSize size;
    AdPosition position = AdPosition::Bottom;
    bool loaded = false;
    bool visible = false;  // loaded and not hidden
};

class AdSdkA : public AdSdk {
public:
    static constexpr const char* kNotReadyMessage = "The ad is not ready to be shown.";
    static constexpr const char* kShowFailedMessage = "The ad failed to show.";
    static constexpr const char* kInvalidSizeMessage =
        "Invalid ad size: an adaptive width must be above 0.";

    /// The world's ad network A (banner, interstitial, rewarded, native), not yet initialised.
    explicit AdSdkA(World& world);

    /// The option to pause the app while it is in the background on iOS (recorded only).
    void set_ios_app_pause_on_background(bool pause);
    /// The option as last set (false until then).
    bool ios_app_pause_on_background() const { return ios_pause_; }
    /// Starts the SDK; on_complete (if any) runs on a later frame. An empty app id logs an error
    /// and leaves the SDK uninitialised.
    void initialize(std::string app_id, std::function<void()> on_complete = {});
    /// True once initialize() took an app id; the id given ("" until then).
    bool initialized() const { return initialized_; }
    const std::string& app_id() const { return app_id_; }

    // Banners.
    /// A banner for the unit at that size and position; shown once loaded.
    BannerView create_banner(std::string unit_id, AdSize size, AdPosition position,
                             BannerHandlers handlers);
    /// Loads (or reloads) the banner: loaded or failed_to_load after the banner latency.
    void load_banner(BannerView banner, const AdRequest& request);
    /// Hides or shows the banner again (recorded); a destroyed banner is ignored.
    void hide_banner(BannerView banner);
    void show_banner(BannerView banner);
    /// Removes the banner; its pending events are dropped.
    void destroy_banner(BannerView banner);
    /// The banner's state, or none once destroyed.
    std::optional<BannerState> banner_state(BannerView banner) const;

    // Interstitials.
    /// A new interstitial of the unit, not loaded; its events go to the handlers.
    InterstitialAd create_interstitial(std::string unit_id, InterstitialHandlers handlers);
    /// loaded or failed_to_load(message) after the interstitial latency.
    void load_interstitial(InterstitialAd ad, const AdRequest& request);
    /// True once its loaded event has been delivered, until it is shown.
    bool is_interstitial_loaded(InterstitialAd ad);
    /// A loaded interstitial: opening on a later frame, closed after the watch time. One that is
    /// not loaded logs a warning and shows nothing. An interstitial shows once.
    void show_interstitial(InterstitialAd ad);
    /// Removes the interstitial; later calls on its handle find nothing.
    void destroy_interstitial(InterstitialAd ad);

    // Rewarded videos.
    /// A new rewarded video of the unit, not loaded; its events go to the handlers.
    RewardedAd create_rewarded(std::string unit_id, RewardedHandlers handlers);
    /// loaded or failed_to_load(message) after the rewarded latency; a destroyed ad: warning.
    void load_rewarded(RewardedAd ad, const AdRequest& request);
    /// True once its loaded event has been delivered, until it is shown; false once destroyed.
    bool is_rewarded_loaded(RewardedAd ad);
    /// A loaded video, by the rewarded show outcome: watched → opening, earned_reward, closed;
    /// skipped → opening, closed; failed → failed_to_show. Not loaded → failed_to_show.
    void show_rewarded(RewardedAd ad);
    /// Removes the video; later calls on its handle find nothing.
    void destroy_rewarded(RewardedAd ad);

    // Native adverts.
    /// Loads one native advert for the unit: loaded(ad) or failed_to_load after the latency.
    void load_native(std::string unit_id, const AdRequest& request, NativeHandlers handlers);
    /// The advert's assets, or none once destroyed.
    std::optional<NativeAdAssets> native_assets(NativeAd ad) const;
    /// Makes the object the advert's clickable call to action; false for a dead advert or object.
    bool register_call_to_action(NativeAd ad, SceneObject object);
    /// The registered call-to-action object (null when none).
    SceneObject call_to_action(NativeAd ad) const;
    /// Removes the native advert; later calls on its handle find nothing.
    void destroy_native(NativeAd ad);
    /// The assets native adverts loaded from now on carry.
    void set_native_assets(NativeAdAssets assets) { native_assets_ = std::move(assets); }

    /// True while the advert object exists (created, not destroyed).
    bool exists(BannerView banner) const { return banners_.count(banner.id()) != 0; }
    bool exists(InterstitialAd ad) const { return interstitials_.count(ad.id()) != 0; }
    bool exists(RewardedAd ad) const { return rewardeds_.count(ad.id()) != 0; }
    bool exists(NativeAd ad) const { return natives_.count(ad.id()) != 0; }

    /// Raises an event of the newest advert of its kind on a later frame, as if the SDK had
    /// (names in event_names(); `message` for the failure events). Loaded events mark the advert
    /// loaded, failed_to_load marks it not loaded. An unknown name logs an error; no advert of
    /// that kind logs a warning; both answer false.
    bool inject_event(std::string_view name, std::string message = "Injected failure.");
    /// "banner_loaded", "banner_failed_to_load"... every event the SDK raises.
    static const std::vector<std::string>& event_names();

protected:
    void closed_early(const OnScreen& shown) override;

private:
    enum class Event;
    struct Banner {
        std::string unit_id;
        AdSize size;
        AdPosition position;
        BannerHandlers handlers;
        bool loaded = false;
        bool hidden = false;
        uint64_t load_serial = 0;
    };
    template <typename Handlers>
    struct FullScreen {
        std::string unit_id;
        Handlers handlers;
        bool loaded = false;
        bool showing = false;
        uint64_t load_serial = 0;
    };
    struct Native {
        std::string unit_id;
        NativeAdAssets assets;
        SceneObject call_to_action;
    };
    struct NativeLoader {
        std::string unit_id;
        NativeHandlers handlers;
    };

    /// The raise of an event of advert `id`; none (dropped) when the advert is gone.
    AdEventQueue::Raise make_event(Event event, uint64_t id, std::string message = {});
    /// The raise of a load result of advert `id`, dropped when a newer load replaced it.
    AdEventQueue::Raise make_load_result(AdKind kind, uint64_t id, uint64_t serial);
    /// The raise of a native load result of a loader; `forced` gives an injected outcome.
    AdEventQueue::Raise make_native_result(uint64_t loader_id, std::optional<bool> forced,
                                           std::string message);
    void start_load(AdKind kind, uint64_t id, uint64_t& serial);
    std::string unit_of(AdKind kind, uint64_t id) const;

    bool ios_pause_ = false;
    bool initialized_ = false;
    std::string app_id_;
    NativeAdAssets native_assets_;

    std::map<uint64_t, Banner> banners_;
    std::map<uint64_t, FullScreen<InterstitialHandlers>> interstitials_;
    std::map<uint64_t, FullScreen<RewardedHandlers>> rewardeds_;
    std::map<uint64_t, Native> natives_;
    std::map<uint64_t, NativeLoader> native_loaders_;
    std::optional<NativeLoader> last_native_loader_;
    uint64_t newest_banner_ = 0;
    uint64_t newest_interstitial_ = 0;
    uint64_t newest_rewarded_ = 0;
};

}  // namespace platform

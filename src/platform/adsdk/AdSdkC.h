#pragma once
// Ad network C, simulated: video adverts by placement. After initialize() the SDK loads every
// placement by itself; is_ready says whether one has a video, show plays it and reports one
// result (finished, skipped, failed) to the show's callback on a later frame. The empty
// placement id is the default placement (config key "video"); every named placement, such as
// the game's rewarded one, follows the "rewarded" settings. The game id comes from the caller.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/adsdk/AdSdk.h"

namespace platform {

enum class AdShowResult { Finished, Skipped, Failed };
/// "finished", "skipped", "failed".
const char* ad_show_result_name(AdShowResult result);
std::optional<AdShowResult> parse_ad_show_result(std::string_view name);

class AdSdkC : public AdSdk {
public:
    using ResultHandler = std::function<void(AdShowResult result)>;

    /// The world's ad network C (interstitial as "video", rewarded), not initialised.
    explicit AdSdkC(World& world);

    const char* kind_key(AdKind kind) const override;
    bool pays_rewards() const override { return false; }

    /// Starts the SDK and the loading of its placements. An empty game id logs an error and
    /// leaves the SDK uninitialised (nothing is ever ready).
    void initialize(std::string game_id, bool test_mode);
    /// True once initialize() took a game id; the id and test mode given.
    bool initialized() const { return initialized_; }
    const std::string& game_id() const { return game_id_; }
    bool test_mode() const { return test_mode_; }

    /// True when the placement ("" = the default one) has a video loaded. A placement loads
    /// from initialize() on, or again after a show, for its kind's latency, and retries after a
    /// failed load (no fill, unreachable) every latency.
    bool is_ready(std::string_view placement = {});
    /// Plays the placement's video; on_result gets finished, skipped or failed (by the kind's
    /// show outcome) after the watch time. Not ready, or another show still running: failed on
    /// the next frame.
    void show(std::string_view placement = {}, ResultHandler on_result = {});
    /// True from a successful show until its result is delivered.
    bool showing() const { return pending_.has_value(); }

    /// Delivers "finished", "skipped" or "failed" to the running show's callback on a later
    /// frame, in place of its own result. An unknown name logs an error; no show running logs a
    /// warning; both answer false.
    bool inject_event(std::string_view result);

protected:
    void on_frame() override;
    void closed_early(const OnScreen& shown) override;

private:
    struct Placement {
        bool ready = false;
        double due_real_s = 0.0;  // when the running load ends
        int64_t since_frame = 0;  // the frame it started in; it never ends in that frame
    };
    struct PendingShow {
        uint64_t serial = 0;
        std::string placement;
        ResultHandler on_result;
    };

    static AdKind kind_of(std::string_view placement) {
        return placement.empty() ? AdKind::Interstitial : AdKind::Rewarded;
    }
    Placement& placement(std::string_view id);
    void resolve(std::string_view id, Placement& p);
    AdEventQueue::Raise make_result(uint64_t serial, AdShowResult result);

    bool initialized_ = false;
    std::string game_id_;
    bool test_mode_ = false;
    double init_real_s_ = 0.0;
    int64_t init_frame_ = 0;
    std::map<std::string, Placement, std::less<>> placements_;
    std::optional<PendingShow> pending_;
    uint64_t next_show_serial_ = 0;
};

}  // namespace platform

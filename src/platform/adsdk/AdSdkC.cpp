/*
 * Simulates an ad network whose adverts belong to named placements that load by themselves and
 * reload after each show. The clock starts at initialize; resolve turns a placement ready once its
 * due time has passed, called each frame and again by is_ready and show. One show at a time sits
 * in pending_, and its single result (finished, skipped or failed) comes through make_result,
 * which clears pending_ and restarts the load. Serials tie a queued result to its show, so a late
 * or replaced one is dropped.
 */
#include "platform/adsdk/AdSdkC.h"

#include "platform/core/Log.h"

namespace platform {

using Raised = AdEventQueue::Raised;

namespace {
std::string placement_label(std::string_view id) {
    return id.empty() ? std::string("the default placement") : cat("placement '", id, "'");
}
}  // namespace

const char* ad_show_result_name(AdShowResult result) {
    switch (result) {
        case AdShowResult::Finished:
            return "finished";
        case AdShowResult::Skipped:
            return "skipped";
        case AdShowResult::Failed:
            return "failed";
    }
    return "?";
}

// Matches the exact lower-case names that ad_show_result_name returns; anything else gives none.
std::optional<AdShowResult> parse_ad_show_result(std::string_view name) {
    if (name == "finished") return AdShowResult::Finished;
    if (name == "skipped") return AdShowResult::Skipped;
    if (name == "failed") return AdShowResult::Failed;
    return std::nullopt;
}

AdSdkC::AdSdkC(World& world) : AdSdk(world, "C", {AdKind::Interstitial, AdKind::Rewarded}) {}

const char* AdSdkC::kind_key(AdKind kind) const {
    return kind == AdKind::Interstitial ? "video" : ad_kind_name(kind);
}

void AdSdkC::initialize(std::string game_id, bool test_mode) {
    record_call("initialize", game_id, test_mode ? "test mode" : "");
    if (game_id.empty()) {
        log_error(label(),
                  ": initialize: no game id; set the network's game id in the "
                  "deployment config. The SDK stays uninitialised");
        return;
    }
    if (initialized_) return;  // a second initialise changes nothing, as on the device
    initialized_ = true;
    game_id_ = std::move(game_id);
    test_mode_ = test_mode;
    // Both start marks must be set before placement(""), which derives the first due time from
    // them.
    init_real_s_ = now_real_s();
    init_frame_ = frame();
    placement("");  // the default placement starts loading at once
}

// Finds or creates the entry, so asking about an unknown id is what registers it. If initialize
// ran at 100 s and the latency is 2 s, the due time is 102; a first question at 110 finds the load
// already due. Callers make sure the SDK is initialised first, as the start marks mean nothing
// before that.
AdSdkC::Placement& AdSdkC::placement(std::string_view id) {
    auto it = placements_.find(id);
    if (it != placements_.end()) return it->second;
    // Every placement has been loading since initialise: one first asked about later is ready
    // as soon as its latency has passed since then.
    Placement p;
    p.due_real_s = init_real_s_ + settings(kind_of(id)).load_latency_s;
    p.since_frame = init_frame_;
    return placements_.emplace(std::string(id), p).first->second;
}

void AdSdkC::resolve(std::string_view id, Placement& p) {
    constexpr double kEpsilon = 1e-9;
    // The frame test keeps a load from ending in the frame it began, even with zero latency; the
    // epsilon absorbs rounding when the clock lands right on the due time.
    if (p.ready || frame() <= p.since_frame || now_real_s() + kEpsilon < p.due_real_s) return;
    // A shown placement keeps its old due time, already past, so without this test it would turn
    // ready again during its own show.
    if (pending_ && pending_->placement == id) return;  // reloads once its show has ended
    const AdKind kind = kind_of(id);
    if (finish_load(kind).empty()) {
        p.ready = true;
    } else {
        // A failed load at 10 s with a latency of 2 s is tried again from 12 s on.
        p.due_real_s = now_real_s() + settings(kind).load_latency_s;  // retry
        p.since_frame = frame();
    }
}

void AdSdkC::on_frame() {
    for (auto& [id, p] : placements_) resolve(id, p);
}

bool AdSdkC::is_ready(std::string_view id) {
    record_call("is_ready", std::string(id));
    if (!initialized_) return false;
    Placement& p = placement(id);
    // Brings the placement up to date now, so the answer does not depend on whether on_frame has
    // already run this frame.
    resolve(id, p);
    return p.ready;
}

AdEventQueue::Raise AdSdkC::make_result(uint64_t serial, AdShowResult result) {
    return [this, serial, result]() -> std::optional<Raised> {
        if (!pending_ || pending_->serial != serial) return std::nullopt;  // replaced by injection
        // The show is moved out and pending_ cleared before the handler is called, so the handler
        // can start another show.
        PendingShow show = std::move(*pending_);
        pending_.reset();
        Placement& p = placement(show.placement);
        p.due_real_s = now_real_s() + settings(kind_of(show.placement)).load_latency_s;
        p.since_frame = frame();
        std::function<void()> call;
        if (show.on_result) call = [f = std::move(show.on_result), result] { f(result); };
        return Raised{ad_show_result_name(result), show.placement, {}, std::move(call)};
    };
}

void AdSdkC::show(std::string_view id, ResultHandler on_result) {
    record_call("show", std::string(id));
    // The order of the tests matters: the placement is looked up, and possibly created, only when
    // the SDK is initialised and no show is pending.
    const bool ready = initialized_ && !pending_ && [&] {
        Placement& p = placement(id);
        resolve(id, p);
        return p.ready;
    }();
    if (!ready) {
        log_warning(label(), ": show ", placement_label(id), ": ",
                    !initialized_ ? "the SDK is not initialised"
                    : pending_    ? "another video is still showing"
                                  : "no video is ready",
                    "; the result is failed");
        // The refusal is also reported through the queue, so the handler never runs inside show.
        // The id is copied into a string because the caller's view may be gone by then.
        raise_later(0.0f,
                    [id = std::string(id), f = std::move(on_result)]() -> std::optional<Raised> {
                        std::function<void()> call;
                        if (f) call = [f] { f(AdShowResult::Failed); };
                        return Raised{"failed", id, "not ready", std::move(call)};
                    });
        return;
    }
    placement(id).ready = false;
    // From here until the result is delivered, other shows are refused, whichever placement they
    // name.
    pending_ = PendingShow{++next_show_serial_, std::string(id), std::move(on_result)};
    const float open = open_latency_s();
    const uint64_t serial = pending_->serial;
    switch (settings(kind_of(id)).show) {
        case AdShowOutcome::Watched:
        case AdShowOutcome::Skipped: {
            // The serial is handed over as the advert id, which lets closed_early find its way
            // back to this show.
            const uint64_t token =
                begin_on_screen(kind_of(id), std::string(id), serial, open + watch_s());
            const AdShowResult result = settings(kind_of(id)).show == AdShowOutcome::Watched
                                            ? AdShowResult::Finished
                                            : AdShowResult::Skipped;
            raise_later(open + watch_s(), until_closed(token, make_result(serial, result), true));
            break;
        }
        case AdShowOutcome::FailedToShow:
            // Nothing goes on screen in this case, so there is no token and the result comes after
            // the open latency alone.
            raise_later(open, make_result(pending_->serial, AdShowResult::Failed));
            break;
    }
}

bool AdSdkC::inject_event(std::string_view name) {
    const std::optional<AdShowResult> result = parse_ad_show_result(name);
    if (!result) {
        log_error(label(), ": inject_event: unknown result '", name,
                  "'; use finished, skipped or failed. Nothing is raised");
        return false;
    }
    if (!pending_) {
        log_warning(label(), ": inject_event '", name, "': no show is waiting for a result");
        return false;
    }
    // The handler and placement stay in pending_ and only the number changes. A show with serial 1
    // becomes 2 here; its own result, still carrying 1, no longer matches and is dropped.
    pending_->serial = ++next_show_serial_;  // the show's own result is dropped
    raise_later(0.0f, make_result(pending_->serial, *result));
    return true;
}

void AdSdkC::closed_early(const OnScreen& shown) {
    // If the show has already been settled, its serial matches nothing pending and this raise does
    // nothing.
    raise_later(0.0f, make_result(shown.ad, AdShowResult::Skipped));  // closed before its end
}

}  // namespace platform

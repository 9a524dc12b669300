/*
 * The common part of a simulated ad network: settings decide how loads and shows turn out, and
 * calls and events go into one bounded record. Delayed events pass through raise_later into the
 * queue; on_update takes the due ones, lets each update the state, records it and then calls its
 * handler. An advert on screen has a token, and events wrapped by until_closed are dropped once
 * that advert is closed early.
 */
#include "platform/adsdk/AdSdk.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace platform {

AdSdk::AdSdk(World& world, std::string short_name, std::vector<AdKind> kinds)
    : Service(world),
      short_name_(std::move(short_name)),
      label_("ad network " + short_name_),
      kinds_(std::move(kinds)) {}

bool AdSdk::serves(AdKind kind) const {
    return std::find(kinds_.begin(), kinds_.end(), kind) != kinds_.end();
}

bool AdSdk::check_kind(AdKind kind, const char* what) const {
    if (serves(kind)) return true;
    log_error(label_, ": ", what, ": this network has no ", ad_kind_name(kind),
              " adverts; the setting is ignored");
    return false;
}

// Does not check that the network serves the kind; the setters do that through check_kind.
const AdKindSettings& AdSdk::settings(AdKind kind) const {
    return kind_states_[static_cast<size_t>(kind)].settings;
}

void AdSdk::set_settings(AdKind kind, AdKindSettings settings) {
    if (!check_kind(kind, "set_settings")) return;
    // finish_load indexes with fill.size() - 1, which would wrap on an empty list.
    if (settings.fill.empty()) {
        log_error(label_, ": ", kind_key(kind),
                  " fill: an empty list; give at least one true/false. The old fill is kept");
        return;
    }
    if (!std::isfinite(settings.load_latency_s) || settings.load_latency_s < 0.0f) {
        log_error(label_, ": ", kind_key(kind), " load latency ", settings.load_latency_s,
                  " s: expected 0 or more seconds; the old settings are kept");
        return;
    }
    // Replacing the whole state also sets the drawn count to 0, so the new fill list starts at its
    // first entry.
    kind_states_[static_cast<size_t>(kind)] = KindState{std::move(settings), 0};
}

void AdSdk::set_fill(AdKind kind, bool fill) {
    set_fill_sequence(kind, {fill});
}

void AdSdk::set_fill_sequence(AdKind kind, std::vector<bool> fill) {
    // Works on a copy to keep the latency and show outcome; set_settings then checks the list and
    // restarts the sequence.
    AdKindSettings s = settings(kind);
    s.fill = std::move(fill);
    set_settings(kind, std::move(s));
}

void AdSdk::set_load_latency(AdKind kind, float latency_s) {
    if (!check_kind(kind, "set_load_latency")) return;
    if (!std::isfinite(latency_s) || latency_s < 0.0f) {
        log_error(label_, ": ", kind_key(kind), " load latency ", latency_s,
                  " s: expected 0 or more seconds; the old latency is kept");
        return;
    }
    // Only the latency changes: the fill sequence goes on where it was.
    kind_states_[static_cast<size_t>(kind)].settings.load_latency_s = latency_s;
}

void AdSdk::set_show_outcome(AdKind kind, AdShowOutcome outcome) {
    if (!check_kind(kind, "set_show_outcome")) return;
    kind_states_[static_cast<size_t>(kind)].settings.show = outcome;
}

void AdSdk::set_show_timing(float open_latency_s, float watch_s) {
    auto ok = [](float s) { return std::isfinite(s) && s >= 0.0f; };
    // Both values are checked before either is stored, so a bad one leaves the old pair whole.
    if (!ok(open_latency_s) || !ok(watch_s)) {
        log_error(label_, ": show timing ", open_latency_s, " s / ", watch_s,
                  " s: expected 0 or more seconds; the old timing is kept");
        return;
    }
    open_latency_s_ = open_latency_s;
    watch_s_ = watch_s;
}

// The failure stays set: record_call finds the entry without removing it, so each later call of
// that name throws. A second fail_call for the name replaces the message.
void AdSdk::fail_call(std::string call, std::string message) {
    call_failures_[std::move(call)] = std::move(message);
}

std::vector<AdRecord> AdSdk::calls(std::string_view name) const {
    std::vector<AdRecord> out;
    for (const AdRecord& r : records_)
        if (!r.is_event && r.name == name) out.push_back(r);
    return out;
}

std::vector<std::string> AdSdk::events() const {
    std::vector<std::string> out;
    for (const AdRecord& r : records_)
        if (r.is_event) out.push_back(r.name);
    return out;
}

// Counts calls and events alike, and only those still within the record limit.
int AdSdk::count(std::string_view name) const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                          [&](const AdRecord& r) { return r.name == name; }));
}

void AdSdk::set_record_limit(size_t limit) {
    // A limit of 0 becomes 1; the oldest records go first.
    record_limit_ = std::max<size_t>(limit, 1);
    while (records_.size() > record_limit_) records_.pop_front();
}

void AdSdk::add_record(bool is_event, std::string_view name, std::string id, std::string detail) {
    records_.push_back(AdRecord{next_record_seq_++, frame(), is_event, std::string(name),
                                std::move(id), std::move(detail)});
    while (records_.size() > record_limit_) records_.pop_front();
}

void AdSdk::record_call(std::string_view name, std::string id, std::string detail) {
    add_record(false, name, std::move(id), std::move(detail));
    // Thrown after recording, so a failed call still appears in calls().
    if (auto it = call_failures_.find(name); it != call_failures_.end())
        throw AdSdkError(it->second);
}

void AdSdk::raise_later(float delay_s, AdEventQueue::Raise raise) {
    // A negative delay counts as 0. The frame number keeps even such an event out of the current
    // frame.
    queue_.push(now_real_s() + std::max(0.0f, delay_s), frame(), std::move(raise));
}

// An empty result means success. With fill {false, true} the first load fails and the second and
// later ones succeed, since the last entry repeats. An unreachable network returns before drawing,
// so it uses up no entry.
std::string AdSdk::finish_load(AdKind kind) {
    if (!reachable_) return kUnreachableMessage;
    KindState& k = kind_states_[static_cast<size_t>(kind)];
    const auto& fill = k.settings.fill;
    const bool filled = fill[std::min(k.drawn, fill.size() - 1)];
    if (k.drawn < fill.size()) ++k.drawn;
    return filled ? std::string() : std::string(kNoFillMessage);
}

double AdSdk::now_real_s() const {
    return world().clock().real_time();
}
int64_t AdSdk::frame() const {
    return world().clock().frame_count();
}

void AdSdk::on_update(float) {
    on_frame();
    // Taken out as a batch, so a handler may queue new events while the loop runs; those wait for
    // a later frame.
    std::vector<AdEventQueue::Event> due = queue_.take_due(now_real_s(), frame());
    for (AdEventQueue::Event& e : due) {
        // Logged as the name if raise itself throws before giving one.
        std::string name = "?";
        // Caught per event, so one failing handler does not keep the rest of the batch from being
        // delivered.
        try {
            std::optional<AdEventQueue::Raised> raised = e.raise();
            if (!raised) continue;  // its advert was destroyed meanwhile
            name = raised->name;
            // Recorded before the handler runs, so the event is kept even if the handler throws.
            add_record(true, raised->name, std::move(raised->id), std::move(raised->detail));
            if (raised->handler) raised->handler();
        } catch (const std::exception& ex) {
            log_error(label_, ": the '", name, "' event handler failed: ", ex.what());
        } catch (...) {
            log_error(label_, ": the '", name, "' event handler failed with an unknown error");
        }
    }
}

uint64_t AdSdk::begin_on_screen(AdKind kind, std::string id, uint64_t ad, float end_s) {
    const double now = now_real_s();
    // Each showing gets a fresh token, so late events of an earlier advert cannot be taken for
    // this one's.
    on_screen_ = OnScreen{kind, std::move(id), now, now + end_s, next_token_++, ad};
    return on_screen_->token;
}

// Wraps an event of the advert shown under the token. If that was closed early, the event is
// dropped, and the last one also removes the token from the closed list, so exactly the final
// event should be marked last.
AdEventQueue::Raise AdSdk::until_closed(uint64_t token, AdEventQueue::Raise raise, bool last) {
    return [this, token, raise = std::move(raise), last]() -> std::optional<AdEventQueue::Raised> {
        auto closed = std::find(closed_tokens_.begin(), closed_tokens_.end(), token);
        if (closed != closed_tokens_.end()) {
            if (last) closed_tokens_.erase(closed);
            return std::nullopt;
        }
        // The token test leaves a newer advert on screen. The reset comes before raise, which
        // therefore already finds this advert gone.
        if (last && on_screen_ && on_screen_->token == token) on_screen_.reset();
        return raise();
    };
}

double AdSdk::on_screen_left_s() const {
    return on_screen_ ? std::max(0.0, on_screen_->ends_real_s - now_real_s()) : 0.0;
}

bool AdSdk::close_on_screen() {
    if (!on_screen_) return false;
    // This may throw through fail_call; nothing has been cleared yet, so the advert then stays on
    // screen.
    record_call("close_on_screen", on_screen_->id);
    // Copied because the reset destroys the original, which closed_early still needs.
    const OnScreen shown = *on_screen_;
    on_screen_.reset();
    // From here on, events still queued under this token through until_closed raise nothing.
    closed_tokens_.push_back(shown.token);
    closed_early(shown);
    return true;
}

}  // namespace platform

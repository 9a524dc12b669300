/*
 * Offers one prize per calendar day and tracks a streak that wraps after the configured number of
 * days. offered_day works out the state afresh from the two saved settings and today's date, and
 * the panel, the opening at start and the claim all rely on it. Claiming raises prize_claimed for
 * the subscribers that pay the prize, then stores the date and the streak day.
 */
#include "platform/kits/DailyRewards.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"

namespace platform {

std::function<int64_t()> DailyRewards::today = &DailyRewards::local_date;

void DailyRewards::PrizeClaimedEvent::add(const void* owner, std::function<void(int)> handler) {
    // An owner holds at most one handler, so subscribing twice does not pay a prize twice.
    remove(owner);
    handlers_.push_back({owner, std::move(handler)});
}

void DailyRewards::PrizeClaimedEvent::remove(const void* owner) {
    std::erase_if(handlers_, [owner](const Entry& e) { return e.owner == owner; });
}

void DailyRewards::PrizeClaimedEvent::raise(int day) const {
    const std::vector<Entry> now = handlers_;  // handlers may subscribe or leave meanwhile
    for (const Entry& e : now)
        if (e.handler) e.handler(day);
}

int64_t DailyRewards::local_date() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Days from 1970-01-01 to the local calendar date (proleptic Gregorian).
    const int64_t y = local.tm_year + 1900 - (local.tm_mon < 2 ? 1 : 0);
    const int64_t m = local.tm_mon + 1;
    // Integer division rounds toward zero, so negative years are shifted by 399 to round down
    // instead.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Years are counted from March, which puts the leap day at the end. For 1 January 1970, y is
    // 1969, era 4, yoe 369, doy 306 and doe 135080, and the result below is 584388 + 135080 -
    // 719468 = 0.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + local.tm_mday - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void DailyRewards::describe(Type<DailyRewards>& t) {
    t.field("panel", &DailyRewards::panel)
        .field("day_text", &DailyRewards::day_text)
        .field("claim_button", &DailyRewards::claim_button)
        .field("days", &DailyRewards::days)
        .op("Open", &DailyRewards::Open)
        .op("Close", &DailyRewards::Close)
        .op("ClaimPrize", &DailyRewards::ClaimPrize)
        .reset([] {
            // Handlers and date source are static, so they would otherwise outlive the objects or
            // tests that set them.
            prize_claimed.clear();
            today = &DailyRewards::local_date;
        });
}

int DailyRewards::offered_day() const {
    const SettingsStore& s = SettingsStore::current();
    // At least 1, so the modulo below cannot divide by zero.
    const int streak = std::max(1, days);
    if (!s.has_key(kLastDateKey)) return 1;
    const int64_t last = s.get_int(kLastDateKey, 0);
    const int last_day = s.get_int(kLastDayKey, 0);
    const int64_t now = today ? today() : local_date();
    if (now <= last) return 0;  // claimed today, or the date went back before the last claim
    // A missed day breaks the streak: with a last claim on day 100, day 101 continues it and day
    // 102 starts over.
    if (now > last + 1) return 1;
    if (last_day < 1 || last_day > streak) {
        log_warning("DailyRewards: the saved streak day ", last_day, " is not 1..", streak,
                    "; the streak starts over");
        return 1;
    }
    // With a streak of 7, day 3 leads to 4 and day 7 wraps to 1.
    return last_day % streak + 1;
}

void DailyRewards::on_start() {
    if (offered_day() > 0)
        Open();
    else
        refresh_panel();
}

void DailyRewards::Open() {
    panel.set_active(true);
    refresh_panel();
}

void DailyRewards::Close() {
    panel.set_active(false);
}

void DailyRewards::ClaimPrize() {
    const int day = offered_day();
    // A repeated press on the same day ends here, before anything is paid.
    if (day <= 0) return;
    // The prize is paid before the claim is written: a crash in between offers it again rather
    // than losing it.
    prize_claimed.raise(day);
    SettingsStore& s = SettingsStore::current();
    const int64_t now = today ? today() : local_date();
    s.set_int(kLastDateKey, static_cast<int>(now));
    s.set_int(kLastDayKey, day);
    if (!s.save()) log_error("DailyRewards: the claim of day ", day, " could not be saved");
    // The offer is worked out again from the stored claim, which hides the button and changes the
    // text.
    refresh_panel();
}

void DailyRewards::refresh_panel() {
    const int day = offered_day();
    claim_button.set_active(day > 0);
    if (Text* t = day_text.get())
        t->text = day > 0 ? "Day " + std::to_string(day) : "Come back tomorrow";
}

MS_REGISTER_TYPE(DailyRewards);

}  // namespace platform

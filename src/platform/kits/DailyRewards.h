#pragma once
// The daily-reward calendar: one prize a calendar day, on a streak of `days` days. Its panel
// offers the day's prize; claiming it raises the static prize-claimed event with the day number,
// and the game decides what the day pays. The rules (docs/menu.md):
//
//  - never claimed: day 1 is offered;
//  - claimed today already: nothing is offered until tomorrow;
//  - last claimed yesterday: the next day of the streak, after the last day day 1 again;
//  - a day or more missed: the streak starts over at day 1;
//  - the date went back before the last claim (a clock turned back): nothing until it passes it.
//
// The state is two settings-store integers, "dailyRewards.lastClaimDate" (the local date of the
// last claim, as days since 1970-01-01) and "dailyRewards.lastClaimedDay" (its day number).
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class Text;

class DailyRewards : public Behaviour {
public:
    static constexpr const char* kLastDateKey = "dailyRewards.lastClaimDate";
    static constexpr const char* kLastDayKey = "dailyRewards.lastClaimedDay";

    /// The static prize-claimed event. Handlers are keyed by their owner, so an owner can leave
    /// again; a handler that adds or removes handlers while it runs changes the next raise only.
    class PrizeClaimedEvent {
    public:
        /// Adds the owner's handler last, replacing any it had; remove of an absent owner is a
        /// no-op.
        void add(const void* owner, std::function<void(int day)> handler);
        void remove(const void* owner);
        /// Calls every handler with the claimed day number.
        void raise(int day) const;
        /// Handlers held now; clear() drops them all.
        size_t size() const { return handlers_.size(); }
        void clear() { handlers_.clear(); }

    private:
        struct Entry {
            const void* owner;
            std::function<void(int)> handler;
        };
        std::vector<Entry> handlers_;
    };
    static inline PrizeClaimedEvent prize_claimed;

    /// Today's local date as days since 1970-01-01. Tests replace it; reset restores the real
    /// calendar.
    static std::function<int64_t()> today;
    /// The device's local date, as days since 1970-01-01.
    static int64_t local_date();

    SceneObject panel;         // the calendar's panel; shown when a prize is offered
    Handle<Text> day_text;     // "Day 3" or "Come back tomorrow"; optional
    SceneObject claim_button;  // shown only while a prize is offered; optional
    int days = 7;              // length of the streak

    /// Works out what is offered; shows the panel when there is a prize.
    void on_start() override;
    /// The day number on offer now, 0 when nothing is.
    int offered_day() const;
    /// Shows the panel, with or without a prize on offer.
    void Open();
    /// Hides the panel.
    void Close();
    /// Claims the offered prize: raises the prize event with its day, then records the claim.
    /// Nothing happens when nothing is on offer (a second tap).
    void ClaimPrize();

    static void describe(Type<DailyRewards>& t);

private:
    void refresh_panel();
};

}  // namespace platform

/*
 * Checks the daily reward calendar: which day it offers, what a claim stores and when its panel
 * shows. The current date comes from a replaceable function and the last claim from the settings
 * store, so a test sets both and then creates the component. Dates are plain day numbers, where a
 * difference of one means yesterday. Claims go out through a static event that listeners join and
 * leave with an owner pointer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/kits/DailyRewards.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

class Calendar : public testing_support::WorldFixture {
protected:
    Calendar() {
        // Reads date_ on each call, so a test moves to another day just by assigning it.
        DailyRewards::today = [this] { return date_; };
    }

    DailyRewards& calendar() {
        SceneObject panel = world().create_object("DailyReward");
        // Starts hidden, so a visible panel later proves that the calendar opened it.
        panel.set_active(false);
        SceneObject claim = world().create_object("Claim", panel);
        auto* cal = world().create_object("Calendar").add_component<DailyRewards>();
        cal->panel = panel;
        cal->claim_button = claim;
        cal->day_text = world().create_object("Day", panel).add_component<Text>();
        cal->days = 7;
        // One frame lets the component start and decide about the panel; references must be
        // assigned before it.
        frames(1);
        return *cal;
    }

    // Writes the two values a past claim would have left. Call it before calendar(), so they are
    // there when the component starts.
    void saved(int64_t date, int day) {
        SettingsStore& s = SettingsStore::current();
        s.set_int(DailyRewards::kLastDateKey, static_cast<int>(date));
        s.set_int(DailyRewards::kLastDayKey, day);
        s.save();
    }

    int64_t date_ = 20000;
};

TEST_F(Calendar, TheOfferFollowsTheStreakRules) {
    struct Case {
        const char* what;
        bool claimed_before;
        int64_t last_date;
        int last_day;
        int64_t today;
        int offered;
    };
    // The gap between today and the last claim decides. Zero or less offers nothing, one offers
    // the next day (3 gives 4) and more starts again at 1. Day 7 of 7 wraps to 1, and a stored 42
    // is out of range and also gives 1.
    const Case cases[] = {
        {"never claimed", false, 0, 0, 20000, 1},
        {"claimed today", true, 20000, 3, 20000, 0},
        {"claimed yesterday", true, 19999, 3, 20000, 4},
        {"after the last day", true, 19999, 7, 20000, 1},
        {"a day missed", true, 19998, 5, 20000, 1},
        {"clock turned back", true, 20005, 2, 20000, 0},
        {"damaged saved day", true, 19999, 42, 20000, 1},
    };
    for (const Case& c : cases) {
        // The store is shared by all cases, so the previous claim has to go first.
        SettingsStore::current().delete_all();
        if (c.claimed_before) saved(c.last_date, c.last_day);
        date_ = c.today;
        DailyRewards& cal = calendar();
        EXPECT_EQ(cal.offered_day(), c.offered) << c.what;
        // The panel opens by itself only when there is something to claim.
        EXPECT_EQ(cal.panel.active_self(), c.offered > 0) << c.what;
        EXPECT_EQ(cal.claim_button.active_self(), c.offered > 0) << c.what;
        world().destroy_immediate(cal.object());
    }
}

TEST_F(Calendar, AClaimRaisesTheDayOnceAndIsRemembered) {
    saved(19999, 2);
    DailyRewards& cal = calendar();
    std::vector<int> heard;
    int owner = 0;
    // The address of owner only identifies the listener; its value is not used.
    DailyRewards::prize_claimed.add(&owner, [&](int day) { heard.push_back(day); });
    cal.ClaimPrize();
    cal.ClaimPrize();  // a second tap the same day
    EXPECT_EQ(heard, std::vector<int>{3});
    EXPECT_EQ(SettingsStore::current().get_int(DailyRewards::kLastDateKey, 0), 20000);
    EXPECT_EQ(SettingsStore::current().get_int(DailyRewards::kLastDayKey, 0), 3);
    EXPECT_EQ(cal.day_text->text, "Come back tomorrow");
    EXPECT_FALSE(cal.claim_button.active_self());
    EXPECT_TRUE(cal.panel.active_self());  // closing is the player's
    date_ = 20001;
    // No frame runs in between: the offer is worked out from the date at the time of the call.
    EXPECT_EQ(cal.offered_day(), 4);
    // The event is static and the listener refers to local variables, so it has to leave before
    // the test ends.
    DailyRewards::prize_claimed.remove(&owner);
    cal.ClaimPrize();
    EXPECT_EQ(heard.size(), 1u);  // the owner has left
}

TEST_F(Calendar, OpenShowsThePanelWithoutAPrizeAndCloseHidesIt) {
    saved(20000, 1);
    DailyRewards& cal = calendar();
    EXPECT_FALSE(cal.panel.active_self());
    cal.Open();
    EXPECT_TRUE(cal.panel.active_self());
    EXPECT_FALSE(cal.claim_button.active_self());
    cal.Close();
    EXPECT_FALSE(cal.panel.active_self());
}

}  // namespace

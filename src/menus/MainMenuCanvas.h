#pragma once
// The menu canvas: the first-run gate of the main-menu panel ("MMValue") and the daily-reward
// prizes, heard from the calendar's static prize event while the canvas is active.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class MainMenuCanvas : public platform::Behaviour {
public:
    /// Settings-store integer: 1 once the daily-reward panel has been closed for the first time.
    static constexpr const char* kGateKey = "MMValue";

    static inline platform::Handle<MainMenuCanvas> Instance;

    platform::SceneObject MainMenu;

    /// Coins a daily prize pays: 1000 x day for days 1 to 6, nothing for any other day.
    static int DailyPrizeCoins(int day);
    /// Adds a day's prize to the progress record's coins (saved at once).
    static void PayDailyPrize(int day);

    void on_enable() override;
    void on_disable() override;
    void on_start() override;

    /// Shows the main-menu panel when "MMValue" is 1, else hides it.
    void IsMainMenu();
    /// The calendar's prize handler.
    void OnClaimPrizeDailyRewards(int day);

    static void describe(platform::Type<MainMenuCanvas>& t);
};

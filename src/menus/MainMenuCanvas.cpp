#include "menus/MainMenuCanvas.h"

#include <limits>

#include "platform/core/World.h"
#include "platform/kits/DailyRewards.h"
#include "platform/store/SettingsStore.h"
#include "progress/Preferences.h"

using namespace platform;

void MainMenuCanvas::describe(Type<MainMenuCanvas>& t) {
    t.static_field("Instance", &MainMenuCanvas::Instance)
        .field("MainMenu", &MainMenuCanvas::MainMenu)
        .op("IsMainMenu", &MainMenuCanvas::IsMainMenu)
        .op("OnClaimPrizeDailyRewards", &MainMenuCanvas::OnClaimPrizeDailyRewards);
}

int MainMenuCanvas::DailyPrizeCoins(int day) {
    return day >= 1 && day <= 6 ? 1000 * day : 0;
}

void MainMenuCanvas::PayDailyPrize(int day) {
    const int prize = DailyPrizeCoins(day);
    if (prize == 0) return;
    Preferences& p = Preferences::Instance();
    // A purse at the top of the range stays full rather than wrapping round to a debt.
    const int coins = p.Coins();
    p.Coins(coins > std::numeric_limits<int>::max() - prize ? std::numeric_limits<int>::max()
                                                            : coins + prize);
}

void MainMenuCanvas::on_enable() {
    DailyRewards::prize_claimed.add(this, [self = Handle<MainMenuCanvas>(this)](int day) {
        if (self) self->OnClaimPrizeDailyRewards(day);
    });
}

void MainMenuCanvas::on_disable() {
    DailyRewards::prize_claimed.remove(this);
}

void MainMenuCanvas::on_start() {
    Instance = this;
    IsMainMenu();
    // Until the gate is open the daily-reward panel is the way in, so it shows on every start,
    // also on a day the calendar has no prize to offer.
    if (SettingsStore::current().get_int(kGateKey, 0) != 1)
        if (DailyRewards* calendar = world().find_first<DailyRewards>(true)) calendar->Open();
}

void MainMenuCanvas::IsMainMenu() {
    MainMenu.set_active(SettingsStore::current().get_int(kGateKey, 0) == 1);
}

void MainMenuCanvas::OnClaimPrizeDailyRewards(int day) {
    PayDailyPrize(day);
}

MS_REGISTER_TYPE(MainMenuCanvas);

/*
 * Sells coins for watched videos. The video buttons only send a request with a reward code; the
 * coins are added in the Success methods, which are registered as operations. The pack ones go
 * through AdvancePack, which counts videos in the progress record and pays when the count is full,
 * while RewardedCoinsSuccess pays at once. on_update rewrites the labels from that record every
 * frame, so a payout needs no refresh of its own.
 */
#include "menus/StoreSelection.h"

#include <string>

#include "ads/RewardedAdsController.h"
#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/core/Saturating.h"
#include "platform/core/World.h"
#include "progress/Preferences.h"

using namespace platform;

void StoreSelection::describe(Type<StoreSelection>& t) {
    t.field("Videos", &StoreSelection::Videos)
        .field("Coins", &StoreSelection::Coins)
        .field("pack1", &StoreSelection::pack1)
        .field("pack2", &StoreSelection::pack2)
        .field("pack3", &StoreSelection::pack3)
        .field("coinsText", &StoreSelection::coinsText)
        .field("StorePanel", &StoreSelection::StorePanel)
        .field("MainMenu", &StoreSelection::MainMenu)
        .op("FirstPackVideo", &StoreSelection::FirstPackVideo)
        .op("SecondPackVideo", &StoreSelection::SecondPackVideo)
        .op("ThirdPackVideo", &StoreSelection::ThirdPackVideo)
        .op("BtnRewardedVideo", &StoreSelection::BtnRewardedVideo)
        .op("BackBtn", &StoreSelection::BackBtn)
        .op("btn_Rate_Us", &StoreSelection::btn_Rate_Us)
        .op("SuccessFirstPackVideo", &StoreSelection::SuccessFirstPackVideo)
        .op("SuccessSecondPackVideo", &StoreSelection::SuccessSecondPackVideo)
        .op("SuccessThirdPackVideo", &StoreSelection::SuccessThirdPackVideo)
        .op("RewardedCoinsSuccess", &StoreSelection::RewardedCoinsSuccess);
}

namespace {

// An index other than 0 or 1 means the third pack, here and in set_pack_counter; callers pass 0 to
// 2.
int pack_counter(const Preferences& p, int index) {
    return index == 0 ? p.FirstPack() : index == 1 ? p.SecondPack() : p.ThirdPack();
}

void set_pack_counter(Preferences& p, int index, int value) {
    if (index == 0)
        p.FirstPack(value);
    else if (index == 1)
        p.SecondPack(value);
    else
        p.ThirdPack(value);
}

}  // namespace

// A list that is too short reads as 0 instead of past its end. Only the upper end is checked, so
// the index must not be negative.
int StoreSelection::pack_videos(int index) const {
    return index < static_cast<int>(Videos.size()) ? Videos[index] : 0;
}

int StoreSelection::pack_coins(int index) const {
    return index < static_cast<int>(Coins.size()) ? Coins[index] : 0;
}

void StoreSelection::on_start() {
    if (Videos.size() < 3 || Coins.size() < 3)
        log_error("StoreSelection on ", object().path(), ": Videos and Coins need 3 entries each (",
                  Videos.size(), " and ", Coins.size(), "); a missing pack never pays");
    if (coinsText) coinsText->text = std::to_string(Preferences::Instance().Coins());
}

void StoreSelection::on_update() {
    const Preferences& p = Preferences::Instance();
    // Pointers to the handles, in pack order, so that the loop index picks the label, the counter
    // and the target together. An unassigned label is skipped.
    Handle<Text>* texts[] = {&pack1, &pack2, &pack3};
    for (int i = 0; i < 3; ++i)
        if (*texts[i])
            (*texts[i])->text =
                std::to_string(pack_counter(p, i)) + "/" + std::to_string(pack_videos(i));
    if (coinsText) coinsText->text = std::to_string(p.Coins());
}

// Changes no counter; the progress of this pack is made in SuccessFirstPackVideo.
void StoreSelection::FirstPackVideo() {
    RewardedAdsController::request_video(RewardCode::FirstPack);
}
void StoreSelection::SecondPackVideo() {
    RewardedAdsController::request_video(RewardCode::SecondPack);
}
void StoreSelection::ThirdPackVideo() {
    RewardedAdsController::request_video(RewardCode::ThirdPack);
}
void StoreSelection::BtnRewardedVideo() {
    RewardedAdsController::request_video(RewardCode::StoreCoins);
}

// With the default lists, a second-pack counter of 4 becomes 5, which equals Videos[1], so 2500
// coins are added and the counter returns to 0. From 3 it would only become 4.
void StoreSelection::AdvancePack(int index) {
    Preferences& p = Preferences::Instance();
    const int counter = pack_counter(p, index);
    // A counter at the type's limit stays there rather than wrapping to a negative count.
    set_pack_counter(p, index, add_saturated(counter, 1));
    // A missing pack has a target of 0, which a counter raised from 0 or more does not equal.
    if (pack_counter(p, index) == pack_videos(index)) {
        // The sum stops at the type's limit, so a large balance cannot wrap to a negative one.
        p.Coins(add_saturated(p.Coins(), pack_coins(index)));
        set_pack_counter(p, index, 0);
    }
}

void StoreSelection::SuccessFirstPackVideo() {
    AdvancePack(0);
}
void StoreSelection::SuccessSecondPackVideo() {
    AdvancePack(1);
}
void StoreSelection::SuccessThirdPackVideo() {
    AdvancePack(2);
}

void StoreSelection::RewardedCoinsSuccess() {
    Preferences& p = Preferences::Instance();
    p.Coins(add_saturated(p.Coins(), kSingleVideoCoins));
}

void StoreSelection::BackBtn() {
    if (StorePanel) StorePanel.set_active(false);
    if (MainMenu) MainMenu.set_active(true);
}

void StoreSelection::btn_Rate_Us() {
    // Without a connection the button does nothing.
    if (!Preferences::Instance().CheckInternetConnectivity()) return;
    App& app = world().service<App>();
    app.open_url("market://details?id=" + app.application_id());
}

MS_REGISTER_TYPE(StoreSelection);

#pragma once
// The coin store: coins for rewarded videos only. One button pays 250 coins per video; three
// packs each pay their coins once their run of videos is full. The packs' counters live in the
// progress record, so a pack can be filled over several sessions.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"

class StoreSelection : public platform::Behaviour {
public:
    static constexpr int kSingleVideoCoins = 250;

    std::vector<int> Videos{3, 5, 10};         // videos that fill each pack
    std::vector<int> Coins{1000, 2500, 6000};  // coins each filled pack pays
    platform::Handle<platform::Text> pack1;
    platform::Handle<platform::Text> pack2;
    platform::Handle<platform::Text> pack3;
    platform::Handle<platform::Text> coinsText;
    platform::SceneObject StorePanel;
    platform::SceneObject MainMenu;

    void on_start() override;
    void on_update() override;

    void FirstPackVideo();    // reward code 5
    void SecondPackVideo();   // 6
    void ThirdPackVideo();    // 7
    void BtnRewardedVideo();  // 8
    void BackBtn();
    void btn_Rate_Us();

    void SuccessFirstPackVideo();
    void SuccessSecondPackVideo();
    void SuccessThirdPackVideo();
    void RewardedCoinsSuccess();

    static void describe(platform::Type<StoreSelection>& t);

private:
    /// One more video for pack `index`; a counter that reaches its count pays and starts again.
    void AdvancePack(int index);
    int pack_videos(int index) const;
    int pack_coins(int index) const;
};

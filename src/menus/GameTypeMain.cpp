#include "menus/GameTypeMain.h"

#include "ads/Data.h"
#include "ads/RewardedAdsController.h"
#include "platform/app/App.h"
#include "platform/audio/Sound.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "progress/Preferences.h"

using namespace platform;

void GameTypeMain::describe(Type<GameTypeMain>& t) {
    using G = GameTypeMain;
    t.field("GameTypePanel", &G::GameTypePanel)
        .field("MainMenu", &G::MainMenu)
        .field("ItemSelectionPanel", &G::ItemSelectionPanel)
        .field("PleasewaitPanel", &G::PleasewaitPanel)
        .field("btnFreeMode", &G::btnFreeMode)
        .field("btnFreeModeVideo", &G::btnFreeModeVideo)
        .field("Interstital", &G::Interstital)
        .field("buttonClicksound", &G::buttonClicksound)
        .field("FreeModeScene", &G::FreeModeScene)
        .field("totalcoins", &G::totalcoins)
        .field("RACounter", &G::RACounter)
        .op("BtnFreeMode", &G::BtnFreeMode)
        .op("BtnChallengeMode", &G::BtnChallengeMode)
        .op("BtnBikeMode", &G::BtnBikeMode)
        .op("BtnTankMode", &G::BtnTankMode)
        .op("BtnJetMode", &G::BtnJetMode)
        .op("BtnShipMode", &G::BtnShipMode)
        .op("BtnBack", &G::BtnBack)
        .op("btn_Rate_Us", &G::btn_Rate_Us)
        .op("BtnFreeModeVideo", &G::BtnFreeModeVideo)
        .op("FreeModeVideoSuccess", &G::FreeModeVideoSuccess);
}

void GameTypeMain::on_enable() {
    // Counted as unsigned, so the count never overflows into undefined behaviour; the mask
    // has no bit past 14, so every activation from the 16th on requests nothing.
    const uint32_t c = static_cast<uint32_t>(RACounter);
    RACounter = static_cast<int32_t>(c + 1u);
    Interstital.set_active(c <= 14u && ((kInterstitialMask >> c) & 1u) != 0u);
}

void GameTypeMain::on_start() {
    if (Text* t = totalcoins.get()) t->text = std::to_string(Preferences::Instance().Coins());
}

void GameTypeMain::click() {
    world().service<Sound>().play_ui(buttonClicksound);
}

void GameTypeMain::BtnFreeMode() {
    click();
    Preferences& p = Preferences::Instance();
    p.GameMode(1);
    // Free roam skips the character choice; a player who has never made one (the record reads
    // 0 then) plays the first character, which is always unlocked, instead of none at all.
    if (p.Itemselected() < 1) p.Itemselected(1);
    PleasewaitPanel.set_active(true);
    // Outside a frame the load happens at once and takes this screen with it: nothing of it
    // is used after a load that went ahead.
    const std::string scene = FreeModeScene;
    SceneObject wait_panel = PleasewaitPanel;
    if (!world().service<SceneManager>().load(scene)) {
        // The scene manager has said why; the screen stays usable.
        log_error("GameTypeMain: the free-roam scene '", scene, "' cannot be loaded");
        wait_panel.set_active(false);
    }
}

void GameTypeMain::pick_mode(int mode) {
    click();
    Preferences::Instance().GameMode(mode);
    ItemSelectionPanel.set_active(true);
    GameTypePanel.set_active(false);
}

void GameTypeMain::BtnChallengeMode() {
    pick_mode(2);
}
void GameTypeMain::BtnBikeMode() {
    pick_mode(3);
}
void GameTypeMain::BtnTankMode() {
    pick_mode(4);
}
void GameTypeMain::BtnJetMode() {
    pick_mode(5);
}
void GameTypeMain::BtnShipMode() {
    pick_mode(6);
}

void GameTypeMain::BtnBack() {
    click();
    MainMenu.set_active(true);
    GameTypePanel.set_active(false);
}

void GameTypeMain::btn_Rate_Us() {
    if (!Preferences::Instance().CheckInternetConnectivity()) return;
    App& app = world().service<App>();
    app.open_url("market://details?id=" + app.application_id());
}

void GameTypeMain::BtnFreeModeVideo() {
    Data::value = reward_value(RewardCode::FreeMode);
    if (RewardedAdsController* ads = RewardedAdsController::Instance.get())
        ads->ShowRewardedAd();
    else
        log_warning("GameTypeMain on '", object().path(),
                    "': no rewarded-video controller in this run; no video shown");
}

void GameTypeMain::FreeModeVideoSuccess() {
    Preferences::Instance().FreeModeVideo(1);
    btnFreeMode.set_active(true);
    btnFreeModeVideo.set_active(false);
}

MS_REGISTER_TYPE(GameTypeMain);

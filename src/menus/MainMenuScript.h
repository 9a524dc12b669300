#pragma once
// The main-menu panel: menu music, the coin count, the back key, and the buttons of the panel
// (play, help and its pages, store, more games, rate us, privacy policy, exit).
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"

class MainMenuScript : public platform::Behaviour {
public:
    using SceneObject = platform::SceneObject;

    static inline platform::Handle<MainMenuScript> Instance;

    platform::AudioClip mmSound;
    platform::AudioClip buttonClicksound;
    platform::AudioClip BtnClickClip;
    platform::Handle<platform::AudioSource> srcBtnClick;  // made on start
    platform::Handle<platform::Text> TotalCoins;
    SceneObject MainMenu, GameType, helpScreenPanel, Help_Robo, Help_Car, Help_Fly, StorePanel,
        exit_Panel, rate_Us_Panel, NoInternetConnect, Env, Environment;

    void on_start() override;
    void on_enable() override;
    /// Leaving the panel ends the no-internet notices with it, so none is left up for good.
    void on_disable() override;
    void on_update() override;

    void btn_Play();
    void btn_help();
    void btnHelp_Robot();
    void btnHelp_Car();
    void btnHelp_Fly();
    void help_Back();
    void btn_Store();
    void Store_Back();
    void btn_More_Fun();
    void get_Free_Games();
    void btn_Rate_Us();
    void btn_rate_yes();
    void btn_rate_no();
    void btn_Exit();
    void btn_Exit_Yes();
    void btn_Exit_No();
    void MMPrivacyPolicy();
    void CrossbtnSound();
    void PlaySound();
    void OnClaimPrizeDailyRewards(int day);

    /// Shows the no-internet notice for 2 s of game time.
    platform::Sequence waitInternet();

    static void describe(platform::Type<MainMenuScript>& t);

private:
    void click();
    void show_help_page(SceneObject page);
    void open_store_page();
    void write_coins();
};

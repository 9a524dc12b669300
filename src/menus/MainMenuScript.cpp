/*
 * Runs the main menu: it sets up music, quality and time scale at the start, then answers buttons
 * by switching panels on and off. Opening help, the store or the game types hides the MainMenu
 * panel, and the Escape key relies on that to tell whether the menu itself is showing. Links that
 * need a connection check for one first and fall back to a timed notice. Coins are read from
 * Preferences every frame, so the text needs no call from whatever changes them.
 */
#include "menus/MainMenuScript.h"

#include <string>

#include "menus/MainMenuCanvas.h"
#include "platform/app/App.h"
#include "platform/audio/Sound.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "progress/Preferences.h"

using namespace platform;

namespace {
// Shared by the starts of the notice and the stop in on_disable, which must agree on the name.
constexpr const char* kNoticeSequence = "waitInternet";
constexpr float kNotice_s = 2.0f;
constexpr float kMusicVolume = 0.6f;
constexpr int kMenuQualityLevel = 4;
}  // namespace

void MainMenuScript::describe(Type<MainMenuScript>& t) {
    using M = MainMenuScript;
    t.static_field("Instance", &M::Instance)
        .field("mmSound", &M::mmSound)
        .field("buttonClicksound", &M::buttonClicksound)
        .field("BtnClickClip", &M::BtnClickClip)
        .field("TotalCoins", &M::TotalCoins)
        .field("MainMenu", &M::MainMenu)
        .field("GameType", &M::GameType)
        .field("helpScreenPanel", &M::helpScreenPanel)
        .field("Help_Robo", &M::Help_Robo)
        .field("Help_Car", &M::Help_Car)
        .field("Help_Fly", &M::Help_Fly)
        .field("StorePanel", &M::StorePanel)
        .field("exit_Panel", &M::exit_Panel)
        .field("rate_Us_Panel", &M::rate_Us_Panel)
        .field("NoInternetConnect", &M::NoInternetConnect)
        .field("Env", &M::Env)
        .field("Environment", &M::Environment)
        .op("btn_Play", &M::btn_Play)
        .op("btn_help", &M::btn_help)
        .op("btnHelp_Robot", &M::btnHelp_Robot)
        .op("btnHelp_Car", &M::btnHelp_Car)
        .op("btnHelp_Fly", &M::btnHelp_Fly)
        .op("help_Back", &M::help_Back)
        .op("btn_Store", &M::btn_Store)
        .op("Store_Back", &M::Store_Back)
        .op("btn_More_Fun", &M::btn_More_Fun)
        .op("get_Free_Games", &M::get_Free_Games)
        .op("btn_Rate_Us", &M::btn_Rate_Us)
        .op("btn_rate_yes", &M::btn_rate_yes)
        .op("btn_rate_no", &M::btn_rate_no)
        .op("btn_Exit", &M::btn_Exit)
        .op("btn_Exit_Yes", &M::btn_Exit_Yes)
        .op("btn_Exit_No", &M::btn_Exit_No)
        .op("MMPrivacyPolicy", &M::MMPrivacyPolicy)
        .op("CrossbtnSound", &M::CrossbtnSound)
        .op("PlaySound", &M::PlaySound)
        .op("OnClaimPrizeDailyRewards", &M::OnClaimPrizeDailyRewards);
}

void MainMenuScript::on_start() {
    Instance = this;
    Sound& sound = world().service<Sound>();
    sound.play_music(mmSound, kMusicVolume);
    // Lifts any pause still set on the sound service, so that the menu music can be heard.
    sound.set_paused(false);
    world().service<App>().set_quality_level(kMenuQualityLevel, true);
    AudioSource* src = object().add_component<AudioSource>();
    // The source stays silent until PlaySound gives it a clip.
    src->play_on_awake = false;
    srcBtnClick = src;
    write_coins();
    // Brings time back to normal speed if it was slowed or stopped before this menu started.
    world().clock().set_time_scale(1.0f);
}

void MainMenuScript::on_enable() {
    Env.set_active(true);
    Environment.set_active(true);
}

void MainMenuScript::on_disable() {
    // Stopping the sequence skips the line that hides its panel, so the next statement does it
    // instead.
    stop_sequences(kNoticeSequence);
    NoInternetConnect.set_active(false);
}

void MainMenuScript::on_update() {
    // With help, store or game types open, MainMenu is off and the key does nothing here.
    // Otherwise a RateUs value of 1 leads to the exit question, and any other value to the rating
    // panel.
    if (world().service<Input>().get_key_down("Escape") && MainMenu.active_in_hierarchy()) {
        if (Preferences::Instance().RateUs() == 1)
            exit_Panel.set_active(true);
        else
            rate_Us_Panel.set_active(true);
    }
    write_coins();
}

void MainMenuScript::write_coins() {
    if (Text* t = TotalCoins.get()) t->text = std::to_string(Preferences::Instance().Coins());
}

// Plays through the Sound service, while PlaySound uses this object's own source and a different
// clip.
void MainMenuScript::click() {
    world().service<Sound>().play_ui(buttonClicksound);
}

void MainMenuScript::btn_Play() {
    click();
    MainMenu.set_active(false);
    GameType.set_active(true);
    click();
}

void MainMenuScript::btn_help() {
    click();
    MainMenu.set_active(false);
    helpScreenPanel.set_active(true);
}

// Switches on the page that matches and switches the others off in the same pass, so callers need
// not know which one was showing.
void MainMenuScript::show_help_page(SceneObject page) {
    for (SceneObject p : {Help_Robo, Help_Car, Help_Fly}) p.set_active(p == page);
}

void MainMenuScript::btnHelp_Robot() {
    show_help_page(Help_Robo);
}
void MainMenuScript::btnHelp_Car() {
    show_help_page(Help_Car);
}
void MainMenuScript::btnHelp_Fly() {
    show_help_page(Help_Fly);
}

void MainMenuScript::help_Back() {
    click();
    // btn_help picks no page itself, so this reset is what makes help open on the robot page next
    // time.
    show_help_page(Help_Robo);
    MainMenu.set_active(true);
    helpScreenPanel.set_active(false);
}

void MainMenuScript::btn_Store() {
    click();
    MainMenu.set_active(false);
    StorePanel.set_active(true);
}

void MainMenuScript::Store_Back() {
    click();
    MainMenu.set_active(true);
    StorePanel.set_active(false);
}

// The link opens only when the connectivity check passes; otherwise the notice runs for 2 s. The
// click sounds in both cases.
void MainMenuScript::btn_More_Fun() {
    if (Preferences::Instance().CheckInternetConnectivity())
        world().service<App>().open_url(world().service<App>().config().more_games_url());
    else
        start_sequence(kNoticeSequence, waitInternet());
    click();
}

void MainMenuScript::get_Free_Games() {
    btn_More_Fun();
}

// On Android the market scheme is handled by the store app, and the application id makes it open
// this game's own page.
void MainMenuScript::open_store_page() {
    App& app = world().service<App>();
    app.open_url("market://details?id=" + app.application_id());
}

void MainMenuScript::btn_Rate_Us() {
    if (Preferences::Instance().CheckInternetConnectivity())
        open_store_page();
    else
        start_sequence(kNoticeSequence, waitInternet());
    click();
}

void MainMenuScript::btn_rate_yes() {
    click();
    open_store_page();
    rate_Us_Panel.set_active(false);
}

void MainMenuScript::btn_rate_no() {
    click();
    rate_Us_Panel.set_active(false);
}

// Only asks the question, on the same panel the Escape key can open; btn_Exit_Yes is what quits.
void MainMenuScript::btn_Exit() {
    click();
    exit_Panel.set_active(true);
}

void MainMenuScript::btn_Exit_Yes() {
    click();
    world().service<App>().quit();
}

void MainMenuScript::btn_Exit_No() {
    click();
    exit_Panel.set_active(false);
}

void MainMenuScript::MMPrivacyPolicy() {
    world().service<App>().open_url(world().service<App>().config().privacy_policy_url());
}

void MainMenuScript::CrossbtnSound() {
    click();
}

// Silent until on_start has made the source, since the handle is empty before that.
void MainMenuScript::PlaySound() {
    if (AudioSource* src = srcBtnClick.get()) src->play_one_shot(BtnClickClip);
}

// Pays through the canvas's shared rule: day 3 adds 3000 coins and day 7 adds none. An active
// MainMenuCanvas already pays on the calendar's prize event, so calling this for the same claim
// would pay it twice.
void MainMenuScript::OnClaimPrizeDailyRewards(int day) {
    MainMenuCanvas::PayDailyPrize(day);
}

// The panel is hidden only when the wait runs to its end; on_disable covers a menu that is hidden
// sooner.
Sequence MainMenuScript::waitInternet() {
    NoInternetConnect.set_active(true);
    co_await wait(kNotice_s);
    NoInternetConnect.set_active(false);
}

MS_REGISTER_TYPE(MainMenuScript);

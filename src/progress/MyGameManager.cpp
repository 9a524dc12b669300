/*
 * Runs one level from its intro to its result. The start-up methods choose the target, time and
 * form, btn_Done closes the intro, and on_update then watches time, score and health until one of
 * them ends the level. Each ending raises GameEnd once and starts a timed sequence that stops the
 * clock and shows a panel. Static members hold the state that other behaviours share, while the
 * Preferences record carries level, score, coins and unlocks across scene reloads.
 */
#include "progress/MyGameManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "ads/AdNetworkA.h"
#include "ads/AdsIds_Zorv.h"
#include "ads/Data.h"
#include "ads/RewardedAdsController.h"
#include "enemies/AIContoller.h"
#include "platform/anim/Animator.h"
#include "platform/app/App.h"
#include "platform/app/RemoteSettings.h"
#include "platform/audio/Sound.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "platform/kits/Typewriter.h"
#include "platform/kits/WeaponSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"
#include "platform/vehicle/CarFollowCamera.h"
#include "progress/CreateAI.h"
#include "progress/PointsText.h"
#include "progress/Preferences.h"

using namespace platform;

namespace {

// Score needed for each level, with level n at index n - 1: level 1 needs 1500 and level 51, the
// last entry, needs 11000.
constexpr std::array<int, 51> kTargets = {
    1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 5200, 5400, 5600, 5800, 6000,
    6200, 6300, 6400, 6500, 6600, 6700, 6800, 6900, 7000, 7200, 7400, 7600, 7700,
    7800, 7900, 8000, 8100, 8200, 8300, 8400, 8500, 8600, 8700, 8800, 8900, 9000,
    9100, 9200, 9300, 9400, 9500, 9600, 9700, 9800, 9900, 10000, 10500, 11000};

constexpr float kFreeRoamTime_s = 180.0f;
constexpr int kStartHealth = 1000;
constexpr int kWinCoins = 500;
constexpr int kTimeUpCoins = 50;
constexpr float kExtraTime_s = 60.0f;


// At least two digits, like a "00" number format.
std::string two_digits(long v) {
    // Gives -5 as -05. The smallest long must not be passed in, since negating it overflows.
    if (v < 0) return "-" + two_digits(-v);
    return v < 10 ? "0" + std::to_string(v) : std::to_string(v);
}

// Enables or disables every T on an object; an object without one is left alone.
template <typename T>
void set_enabled_all(SceneObject o, bool on) {
    for (T* b : o.get_components<T>()) b->set_enabled(on);
}

// The unlock property of a mode, as a getter/setter pair on the progress record.
struct UnlockProperty {
    int (Preferences::*get)() const;
    void (Preferences::*set)(int);
};

// Modes 2 to 6 map to entries 0 to 4, so mode 4 gives the tank pair. Other modes, free roam (1)
// among them, have no unlock record and give null, which callers must test.
const UnlockProperty* unlock_property(int mode) {
    // Static, because the function returns a pointer into this table that has to stay valid after
    // the call.
    static const std::array<UnlockProperty, 5> props = {{
        {&Preferences::LevelUnlock, &Preferences::LevelUnlock},
        {&Preferences::LevelUnlockBike, &Preferences::LevelUnlockBike},
        {&Preferences::LevelUnlockTank, &Preferences::LevelUnlockTank},
        {&Preferences::LevelUnlockJet, &Preferences::LevelUnlockJet},
        {&Preferences::LevelUnlockShip, &Preferences::LevelUnlockShip},
    }};
    return mode >= 2 && mode <= 6 ? &props[mode - 2] : nullptr;
}

}  // namespace

// Takes the level counted from 1 and answers -1 outside the table, whereas TargetForEachLevel
// takes the index counted from 0: level 3 here and index 2 there both mean 2500.
int MyGameManager::TargetOfLevel(int level) {
    return level >= 1 && level <= static_cast<int>(kTargets.size()) ? kTargets[level - 1] : -1;
}

// Splits the time into whole minutes and rounded seconds: 125 gives 02:05. Halves go to the even
// second, so 62.5 gives 01:02 and 63.5 gives 01:04. The two output pointers may be null when only
// the joined text is wanted.
std::string MyGameManager::FormatTime(float seconds_left, std::string* minutes,
                                      std::string* seconds) {
    // NaN cannot be converted to a whole number in any useful way, so it counts as no time left.
    if (std::isnan(seconds_left)) seconds_left = 0.0f;
    // A scene or scenario may set any float: the minutes saturate (a cast beyond long is
    // undefined) and stay off LONG_MIN, which has no positive counterpart to print.
    const long minutes_left = std::max(to_int_saturated<long>(std::floor(seconds_left / 60.0f)),
                                       -std::numeric_limits<long>::max());
    const std::string m = two_digits(minutes_left);
    // lrint in the default rounding mode rounds halves to even, which the clock relies on.
    const std::string s = two_digits(std::lrint(std::fmod(seconds_left, 60.0f)));
    if (minutes) *minutes = m;
    if (seconds) *seconds = s;
    return m + ":" + s;
}

void MyGameManager::on_create() {
    Env.set_active(true);
    // Levels count from 1 and the table from 0. The saturating subtraction keeps the smallest int
    // from wrapping to a large positive index; a negative index leaves ActualTarget as the scene
    // set it.
    TargetForEachLevel(sub_saturated(Preferences::Instance().Level(), 1));
    TargetAssigner();
}

void MyGameManager::on_enable() {
    Preferences& p = Preferences::Instance();
    // The score lives in the progress record and outlasts a reload, so points from the last
    // attempt would otherwise count towards this level's target.
    p.Score(0);
    gameMode = p.GameMode();
    // Without the remote setting the default is false, and then no banner is requested.
    AdsIds_Zorv::BannerView = world().service<RemoteSettings>().get_bool("BannerView", false);
    if (AdsIds_Zorv::BannerView) AdNetworkA::RequestBanner();
    HeroWeapon::ResetStocks();
}

void MyGameManager::on_start() {
    Preferences& p = Preferences::Instance();
    // From here on, code without a handle, such as the intro cameras, can reach the running level.
    Instance = this;
    world().service<App>().set_quality_level(4, true);
    Sound& sound = world().service<Sound>();
    sound.play_music(GPSound, 0.5f);
    world().clock().set_time_scale(1.0f);

    gameMode = p.GameMode();
    srcBtnClick = object().get_component<AudioSource>();

    // These statics survive a scene reload. If GameEnd kept its value from the last level,
    // on_update would neither count the time down nor notice a win or a loss in this one.
    GamePaused = false;
    GameEnd = false;
    LastType = 1;
    ChangeEventCall = false;
    curPlayer = p.Itemselected();
    CurPlayerType = 1;
    PlayerNumber = 1;
    curLevel = p.Level();
    CurPlayerStatus = 0;
    sound.set_paused(false);
    // Must come before the health slider is set up below, because the slider's maximum is taken
    // from this value.
    PlayerHealth = kStartHealth;
    // Hits on the robot's character lower the level's health.
    ThirdPersonCharacter::damage_sink = [](float damage) {
        // The lambda captures nothing and writes only the static health, so it does not depend on
        // this object staying alive. Saturating arithmetic keeps a huge damage value from wrapping
        // the health round to a positive number.
        PlayerHealth = sub_saturated(PlayerHealth, to_int_saturated(damage));
    };
    // Qualified with the namespace because this class has a member of the same name, a scene
    // object, which hides the type.
    platform::TouchControls::PlayerState = 1;

    // The timed modes take their time from the list entry for the level, index 0 for level 1. If
    // the entry is missing, myTime keeps the value it already had.
    if (gameMode >= 2 && gameMode <= 6) {
        if (const float* t = scene_element(*this, TimeForEachLevel, sub_saturated(p.Level(), 1),
                                           "TimeForEachLevel", cat("the time stays ", myTime, " s")))
            myTime = *t;
        if (PlayerHSlider) PlayerHSlider->max_value = static_cast<float>(PlayerHealth);
    } else if (gameMode == 1) {
        FreeModeLevel.set_active(true);
        FreeModeDialog.set_active(true);
        TouchControls.set_active(false);
        robot_form(character_slot()).set_active(true);
        TransformerCamera.set_active(true);
        GamePlayPanel.set_active(true);
        MiniMap.set_active(false);
        // Free roam has no entry in the time list: it gets a fixed 180 seconds, and its end pays
        // coins where the other modes end in game over.
        myTime = kFreeRoamTime_s;
        TransGamePlay.set_active(true);
        EnemyBar.set_active(false);
        TouchRig.set_active(false);
    }

    // The intro types the chosen level's objective.
    if (auto* typer = InstructionPanel.get_component_in_children<Typewriter>(true)) {
        if (const std::string* text =
                scene_element(*this, LevelObjectiveText, sub_saturated(p.Level(), 1),
                              "LevelObjectiveText", "no objective typed"))
            typer->type_text(*text);
    }

    if (gameMode >= 2 && gameMode <= 6) {
        SceneObject robot = robot_form(mode_slot());
        set_minimap_target(robot);
        // on_update fires this weapon on the fire button. The handle may be empty, so it is tested
        // there before use.
        hero = robot.get_component<HeroWeapon>();
    }
}

// Hands over from the intro to play. It swaps the instruction panel for the play panel, brings up
// the form for the mode and starts the enemy side. Besides the registered operation, the intro
// cameras call it when their animation ends.
void MyGameManager::btn_Done() {
    Preferences& p = Preferences::Instance();
    AIController.set_active(true);
    InstructionPanel.set_active(false);
    GamePlayPanel.set_active(true);
    ConversionBtn();
    set_enabled_all<Animator>(EnemyBar, true);
    set_enabled_all<AudioSource>(EnemyBar, true);
    TransGamePlay.set_active(true);
    // The level list counts from 0, so level 1 uses entry 0; when there is no such entry, the step
    // is skipped.
    if (SceneObject level = scene_object(*this, Levels, curLevel - 1, "Levels"))
        level.child(0).set_active(false);
    // Read again from the record so that PlayerToOn gets the mode held there now, not the copy
    // made at start.
    gameMode = p.GameMode();
    PlayerToOn(gameMode);
    TransformerCamera.set_active(true);
    AimLock();
    if (AIContoller::manager) AIContoller::manager->GiveRobotPlayerToAI();
}

void MyGameManager::on_update() {
    Preferences& p = Preferences::Instance();
    // The slider is refreshed from the static health every frame, so code that changes the health
    // need not know about the slider.
    if (PlayerHSlider) PlayerHSlider->set_value(static_cast<float>(PlayerHealth));

    // Time is checked before score, and score before health. Each check needs GameEnd to be unset
    // and then sets it, so only one ending can start. When the time runs out in the same frame in
    // which the target is reached, the time decides and the level is lost.
    if (!GameEnd) {
        myTime -= world().clock().delta_time();
        const std::string clock_text = FormatTime(myTime, &Minuts, &Seconds);
        // The label is written only while time is left, so a zero or negative time is never shown.
        if (myTime > 0.0f) {
            if (TimeForGame) TimeForGame->text = clock_text;
        } else if (gameMode == 1) {
            // The play panels go away at once here, because WaitTimeUp shows its own panel only
            // after a second.
            GamePlayPanel.set_active(false);
            NewFlyingBtns.set_active(false);
            TouchControls.set_active(false);
            VehiclePanel.set_active(false);
            GameEnd = true;
            start_sequence("WaitTimeUp", WaitTimeUp());
        } else {
            GameEnd = true;
            StartGameOver();
        }
    }
    // Reaching the target exactly is enough: on level 1 a score of 1500 wins. Free roam is left
    // out because it has no target to reach.
    if (p.Score() >= ActualTarget && !GameEnd && gameMode != 1) {
        GameEnd = true;
        StartLevelComplete();
    }
    if (PlayerHealth <= 0 && !GameEnd) {
        GameEnd = true;
        StartGameOver();
    }
    if (hero && world().service<Input>().get_button("Fire1")) hero->LaunchWeapon2();
    FormKeys();
    ViewSwitch();
}

// The record holds the real score and the label only mirrors it. The win check in on_update reads
// the record, so a missing label does not stop the level from being won.
void MyGameManager::UpdateLevelScore(int val) {
    Preferences& p = Preferences::Instance();
    p.Score(add_saturated(p.Score(), val));
    if (LevelScore) LevelScore->text = std::to_string(p.Score());
}

// The pop-up gets its text before it is switched on, so it never appears with the previous amount.
void MyGameManager::LevelPoint(int val) {
    if (auto* t = CointGetText.get_component<Text>()) t->text = points_text(val);
    CointGetText.set_active(true);
    UpdateLevelScore(val);
}

void MyGameManager::StartGameOver() {
    // Raised at once, while the game-over panel and the stopped clock follow a second later in the
    // sequence.
    GamePaused = true;
    SelManager.set_active(false);
    start_sequence("waitGameOver", waitGameOver());
}

Sequence MyGameManager::waitGameOver() {
    world().service<Sound>().stop_music();
    WeaponSystem::show_hud = false;
    // The clock is stopped only after this wait, so the scene keeps moving for a second before the
    // panel covers it.
    co_await wait(1.0f);
    if (CurPlayerType == 2) VehicleCamera.set_active(false);
    world().clock().set_time_scale(0.0f);
    GameOver.set_active(true);
    GamePlayPanel.set_active(false);
    VehiclePanel.set_active(false);
    TouchControls.set_active(false);
    NewFlyingBtns.set_active(false);
    // On the last level there is nothing to skip to, so the button is hidden.
    if (Preferences::Instance().Level() >= totalLevels) btnSkip.set_active(false);
}

// First step of a chain: after one second ActiveWinWindow shows the win window, and its sequence
// waits five more before the result panel. About six seconds of game time therefore pass between
// the win and the stopped clock.
void MyGameManager::StartLevelComplete() {
    GamePaused = true;
    TouchControls.set_active(false);
    GamePlayPanel.set_active(false);
    SelManager.set_active(false);
    // Called by name, so the text must stay equal to the name registered in describe.
    invoke("ActiveWinWindow", 1.0f);
    // Switched off on all three cameras, so it does not matter which form the player was using
    // when the level ended.
    for (SceneObject cam : {RobotCamera, VehicleCamera, AnimalCamera})
        set_enabled_all<CreateAI>(cam, false);
    VehiclePanel.set_active(false);
}

void MyGameManager::ActiveWinWindow() {
    WinWindow.set_active(true);
    WeaponSystem::show_hud = false;
    start_sequence("waitlevelComplete", waitlevelComplete());
}

Sequence MyGameManager::waitlevelComplete() {
    Preferences& p = Preferences::Instance();
    // The coins are added before the wait and the next level is unlocked after it. Leaving the
    // scene during those five seconds therefore pays the coins without the unlock.
    p.Coins(add_saturated(p.Coins(), kWinCoins));
    world().service<Sound>().stop_music();
    co_await wait(5.0f);
    robot_form(character_slot()).set_active(false);
    GamePlayPanel.set_active(false);
    EnemyBar.set_active(false);
    WinWindow.set_active(false);
    CarRunning.set_active(false);
    // Runs while the record still names the level just won; btn_Next raises it later.
    UnlockNextLevel();
    if (CurPlayerType == 2) VehicleCamera.set_active(false);
    world().clock().set_time_scale(0.0f);
    world().service<Sound>().set_paused(true);
    LevelComplete.set_active(true);
    GamePlayPanel.set_active(false);
    VehiclePanel.set_active(false);
    TouchControls.set_active(false);
    NewFlyingBtns.set_active(false);
    if (p.Level() >= totalLevels) nextButton.set_active(false);
    SettingsStore& store = SettingsStore::current();
    store.set_int("levelone", 1);
    // Saves right away instead of waiting for some later save. This also writes out values that
    // were only set before, such as the volume from the settings panel.
    store.save();
}

// The end of free roam: it pays 50 coins and unlocks nothing. The player sees the robot's camera
// again during the second before the panel appears and the clock stops.
Sequence MyGameManager::WaitTimeUp() {
    GamePaused = true;
    if (CurPlayerType == 2) {
        VehicleCamera.set_active(false);
        TransformerCamera.set_active(true);
    }
    Preferences& p = Preferences::Instance();
    p.Coins(add_saturated(p.Coins(), kTimeUpCoins));
    co_await wait(1.0f);
    TimeUpPanel.set_active(true);
    world().clock().set_time_scale(0.0f);
}

void MyGameManager::UnlockNextLevel() {
    const UnlockProperty* u = unlock_property(gameMode);
    if (!u) return;
    Preferences& p = Preferences::Instance();
    const int unlocked = (p.*u->get)();
    // Only winning the newest open level opens another. With 7 unlocked, winning level 7 makes it
    // 8, while replaying level 3 changes nothing. The count stops at totalLevels, and a second
    // call for the same level has no effect because the numbers no longer match.
    if (p.Level() == unlocked && unlocked < totalLevels) (p.*u->set)(unlocked + 1);
}

void MyGameManager::ReloadCurrentScene() { scenes().reload(); }

// Hides every play panel whichever form is active, so btn_resume has to work out from the form
// state which of them to bring back.
void MyGameManager::btn_pause() {
    WeaponSystem::show_hud = false;
    SelManager.set_active(false);
    GamePaused = true;
    Sound& sound = world().service<Sound>();
    sound.set_paused(true);
    sound.pause_music();
    if (CurPlayerType == 2) {
        // The follow behaviour is disabled along with its camera, and btn_resume must enable both
        // again.
        set_enabled_all<CarFollowCamera>(VehicleCamera, false);
        VehicleCamera.set_active(false);
    }
    world().clock().set_time_scale(0.0f);
    pausePanel.set_active(true);
    GamePlayPanel.set_active(false);
    VehiclePanel.set_active(false);
    TouchControls.set_active(false);
    NewFlyingBtns.set_active(false);
}

void MyGameManager::btn_resume() {
    GamePaused = false;
    Sound& sound = world().service<Sound>();
    sound.set_paused(false);
    SelManager.set_active(true);
    WeaponSystem::show_hud = true;
    sound.resume_music();
    sound.play_music(GPSound, 0.8f);
    world().clock().set_time_scale(1.0f);
    pausePanel.set_active(false);
    GamePlayPanel.set_active(true);
    // Picks the controls that match the form: touch controls on foot, flying buttons in their
    // place when CurPlayerStatus is 1, and the vehicle panel with its camera for type 2 with
    // PlayerNumber 2. Other type 2 cases get touch controls, and the map follows the running car.
    if (CurPlayerType != 2) {
        TouchControls.set_active(true);
        if (CurPlayerStatus == 1) {
            TouchControls.set_active(false);
            NewFlyingBtns.set_active(true);
        }
    } else if (PlayerNumber == 2) {
        VehicleCamera.set_active(true);
        set_enabled_all<CarFollowCamera>(VehicleCamera, true);
        VehiclePanel.set_active(true);
    } else {
        TouchControls.set_active(true);
        set_minimap_target(CarRunning);
    }
}

// Asks for a rewarded video whose reward code the relay pays back to this screen.
void MyGameManager::request_video(RewardCode code) { RewardedAdsController::request_video(code); }

void MyGameManager::BtnExtraTime() { request_video(RewardCode::ExtraTime); }

// Closing the extra-time offer, with or without the extra time: the level runs on.
void MyGameManager::LeaveExtraTimePanel(bool granted) {
    // Both outcomes restart the clock and the sound; they differ in the extra 60 seconds and,
    // while flying, in the vehicle panel.
    world().clock().set_time_scale(1.0f);
    TouchControls.set_active(true);
    Sound& sound = world().service<Sound>();
    sound.play_music(GPSound, 1.0f);
    if (granted) myTime += kExtraTime_s;
    sound.set_paused(false);
    ExtraTimePanel.set_active(false);
    // The touch controls were switched on above as the general case. The two blocks from here on
    // take them away again for a vehicle and for flying, so they have to stay after that line.
    if (PlayerNumber == 2) {
        TouchControls.set_active(false);
        VehiclePanel.set_active(true);
    }
    if (CurPlayerStatus == 1) {
        TouchControls.set_active(false);
        AirGamePlay.set_active(true);
        if (!granted) VehiclePanel.set_active(false);
    }
}

void MyGameManager::ExtraTimeSuccess() { LeaveExtraTimePanel(true); }

void MyGameManager::ExtraTimeFail() { LeaveExtraTimePanel(false); }

// Only asks for the video. The level itself does not change until SuccessSkipVideo runs.
void MyGameManager::btn_Skip() { request_video(RewardCode::Skip); }

void MyGameManager::SuccessSkipVideo() {
    // Has to come before the level is raised, since it compares the level being left with the
    // unlocked one. On level 4 with 4 unlocked, both become 5; the other way round, 5 would be
    // compared with 4 and nothing would be unlocked.
    UnlockNextLevel();
    Preferences& p = Preferences::Instance();
    p.Level(add_saturated(p.Level(), 1));
    ReloadCurrentScene();
}

void MyGameManager::btn_Next() {
    Preferences& p = Preferences::Instance();
    // A stored value of 0 puts the rating panel in place of the result panel, and the level is
    // then raised by newnext or btnRateLatter. Any other value goes straight on to the next level.
    if (p.RateUs() != 0) {
        p.Level(add_saturated(p.Level(), 1));
        p.Score(0);
        ReloadCurrentScene();
    } else {
        RateUsPanel.set_active(true);
        LevelComplete.set_active(false);
    }
}

void MyGameManager::btn_Rate() {
    RateUsPanel.set_active(false);
    App& app = world().service<App>();
    // Opens the app's own store page on Android. The application id comes from the running app, so
    // a renamed package needs no change here.
    app.open_url("market://details?id=" + app.application_id());
    newlevelcomplete.set_active(true);
}

void MyGameManager::newnext() {
    Preferences& p = Preferences::Instance();
    p.Level(add_saturated(p.Level(), 1));
    // The score needs no reset before this, because on_enable sets it to 0 when the scene comes up
    // again.
    ReloadCurrentScene();
}

void MyGameManager::btnRateLatter() { newnext(); }

void MyGameManager::rateuspanelfalse() {
    RateUsPanel.set_active(false);
    // Drops a timed call of this same method that may still be waiting, so that closing the panel
    // early is not followed by a second close.
    cancel_invoke("rateuspanelfalse");
}

// Loads by number, not by name, so it depends on the order of the scenes.
void MyGameManager::btn_Replay() { scenes().load(2); }

void MyGameManager::btn_MainMenu() {
    // Takes down the banner that on_enable may have requested, before the level scene is left.
    AdNetworkA::DestroyBanner();
    scenes().load("MainMenu");
}

void MyGameManager::ActiveTutorialPanel() {
    GamePlayPanel.set_active(false);
    TouchControls.set_active(false);
    TutorialPanel.set_active(true);
    // Play stands still until DeActiveTutorialPanel sets the time scale back to 1.
    world().clock().set_time_scale(0.0f);
    cancel_invoke("ActiveTutorialPanel");
}

void MyGameManager::DeActiveTutorialPanel() {
    TutorialPanel.set_active(false);
    GamePlayPanel.set_active(true);
    world().clock().set_time_scale(1.0f);
}

void MyGameManager::PlaySound(int Index) {
    const AudioClip* clip =
        scene_element(*this, BtnClickClip, Index, "BtnClickClip", "nothing played");
    // A missing clip or a missing audio source just means silence. The source is the one found on
    // this object in on_start.
    if (clip && srcBtnClick) srcBtnClick->play_one_shot(*clip);
}

// An index outside the table leaves the current target alone. The label is not touched, so
// TargetAssigner has to be called afterwards, as on_create does.
void MyGameManager::TargetForEachLevel(int currentlevelon) {
    if (currentlevelon >= 0 && currentlevelon < static_cast<int>(kTargets.size()))
        ActualTarget = kTargets[currentlevelon];
}

void MyGameManager::TargetAssigner() {
    if (TargetLeftText) TargetLeftText->text = std::to_string(ActualTarget);
}

// Lowering the target moves the win closer, since on_update compares the score with it. It stops
// at 0, where even a score of 0 wins on the next check.
void MyGameManager::TargetMinus() {
    ActualTarget = std::max(0, ActualTarget - 1);
    TargetAssigner();
}

void MyGameManager::describe(Type<MyGameManager>& t) {
    // Static values belong to the class and not to one object, so they are registered separately
    // from the fields below.
    t.static_field("Instance", &MyGameManager::Instance)
        .static_field("PlayerHealth", &MyGameManager::PlayerHealth)
        .static_field("GameEnd", &MyGameManager::GameEnd)
        .static_field("GamePaused", &MyGameManager::GamePaused)
        .static_field("CurPlayerType", &MyGameManager::CurPlayerType)
        .static_field("PlayerNumber", &MyGameManager::PlayerNumber)
        .static_field("CurPlayerStatus", &MyGameManager::CurPlayerStatus)
        .static_field("LastType", &MyGameManager::LastType)
        .static_field("ChangeEventCall", &MyGameManager::ChangeEventCall);
    // Levels, LevelObjectiveText and TimeForEachLevel are parallel lists, all read at the level
    // number minus one. An entry added to or removed from one of them needs the same change in the
    // others, or a level gets another one's text or time.
    t.field("gameMode", &MyGameManager::gameMode)
        .field("curLevel", &MyGameManager::curLevel)
        .field("curPlayer", &MyGameManager::curPlayer)
        .field("totalLevels", &MyGameManager::totalLevels)
        .field("Levels", &MyGameManager::Levels)
        .field("LevelObjectiveText", &MyGameManager::LevelObjectiveText)
        .field("TimeForEachLevel", &MyGameManager::TimeForEachLevel)
        .field("myTime", &MyGameManager::myTime)
        .field("Minuts", &MyGameManager::Minuts)
        .field("Seconds", &MyGameManager::Seconds)
        .field("TimeForGame", &MyGameManager::TimeForGame)
        .field("ActualTarget", &MyGameManager::ActualTarget)
        .field("TargetLeftText", &MyGameManager::TargetLeftText)
        .field("LevelScore", &MyGameManager::LevelScore)
        .field("CointGetText", &MyGameManager::CointGetText)
        .field("PlayerHSlider", &MyGameManager::PlayerHSlider)
        .field("HealthImg", &MyGameManager::HealthImg)
        .field("GunPick", &MyGameManager::GunPick)
        .field("GPSound", &MyGameManager::GPSound)
        .field("BtnClickClip", &MyGameManager::BtnClickClip)
        .field("srcBtnClick", &MyGameManager::srcBtnClick)
        .field("GamePlayPanel", &MyGameManager::GamePlayPanel)
        .field("InstructionPanel", &MyGameManager::InstructionPanel)
        .field("pausePanel", &MyGameManager::pausePanel)
        .field("GameOver", &MyGameManager::GameOver)
        .field("LevelComplete", &MyGameManager::LevelComplete)
        .field("WinWindow", &MyGameManager::WinWindow)
        .field("TimeUpPanel", &MyGameManager::TimeUpPanel)
        .field("ExtraTimePanel", &MyGameManager::ExtraTimePanel)
        .field("RateUsPanel", &MyGameManager::RateUsPanel)
        .field("newlevelcomplete", &MyGameManager::newlevelcomplete)
        .field("TutorialPanel", &MyGameManager::TutorialPanel)
        .field("FreeModeDialog", &MyGameManager::FreeModeDialog)
        .field("FreeModeLevel", &MyGameManager::FreeModeLevel)
        .field("nextButton", &MyGameManager::nextButton)
        .field("btnSkip", &MyGameManager::btnSkip)
        .field("TouchControls", &MyGameManager::TouchControls)
        .field("TouchRig", &MyGameManager::TouchRig)
        .field("VehiclePanel", &MyGameManager::VehiclePanel)
        .field("VehicleCanvas", &MyGameManager::VehicleCanvas)
        .field("VehicleCamera", &MyGameManager::VehicleCamera)
        .field("AirGamePlay", &MyGameManager::AirGamePlay)
        .field("NewFlyingBtns", &MyGameManager::NewFlyingBtns)
        .field("TransGamePlay", &MyGameManager::TransGamePlay)
        .field("TransformerCamera", &MyGameManager::TransformerCamera)
        .field("RobotCamera", &MyGameManager::RobotCamera)
        .field("AnimalCamera", &MyGameManager::AnimalCamera)
        .field("AirCamera", &MyGameManager::AirCamera)
        .field("MainCamera", &MyGameManager::MainCamera)
        .field("MiniMap", &MyGameManager::MiniMap)
        .field("EnemyBar", &MyGameManager::EnemyBar)
        .field("Env", &MyGameManager::Env)
        .field("SelManager", &MyGameManager::SelManager)
        .field("AIController", &MyGameManager::AIController)
        .field("hero", &MyGameManager::hero)
        .field("playerfires", &MyGameManager::playerfires)
        .field("mm", &MyGameManager::mm)
        .field("mm2", &MyGameManager::mm2)
        .field("mm3", &MyGameManager::mm3)
        .field("KillFlyEnemy", &MyGameManager::KillFlyEnemy)
        .field("KillGroundEnemy", &MyGameManager::KillGroundEnemy)
        .field("UpperLimit", &MyGameManager::UpperLimit)
        .field("TrasformerPlayers", &MyGameManager::TrasformerPlayers)
        .field("CarPlayers", &MyGameManager::CarPlayers)
        .field("FlyingCars", &MyGameManager::FlyingCars)
        .field("FlyingLions", &MyGameManager::FlyingLions)
        .field("LionPlayer", &MyGameManager::LionPlayer)
        .field("RotatingTransformer", &MyGameManager::RotatingTransformer)
        .field("RoboRotater", &MyGameManager::RoboRotater)
        .field("FormulaToRobotAnim", &MyGameManager::FormulaToRobotAnim)
        .field("RobotToLionAnimPlayer", &MyGameManager::RobotToLionAnimPlayer)
        .field("LionToRobotAnimPlayer", &MyGameManager::LionToRobotAnimPlayer)
        .field("RobotToShipAnimPlayer", &MyGameManager::RobotToShipAnimPlayer)
        .field("ShipToRobotAnimPlayer", &MyGameManager::ShipToRobotAnimPlayer)
        .field("CarRunning", &MyGameManager::CarRunning)
        .field("CarFlying", &MyGameManager::CarFlying)
        .field("RobotToTruckButton", &MyGameManager::RobotToTruckButton)
        .field("RobotToLionButton", &MyGameManager::RobotToLionButton)
        .field("RobotToSpaceShipButton", &MyGameManager::RobotToSpaceShipButton)
        .field("LionToRobotButton", &MyGameManager::LionToRobotButton)
        .field("LionToFlyLionBtn", &MyGameManager::LionToFlyLionBtn)
        .field("FlyingLionToLionBtn", &MyGameManager::FlyingLionToLionBtn)
        .field("FlyCarButton", &MyGameManager::FlyCarButton)
        .field("FlyingCarFiring", &MyGameManager::FlyingCarFiring)
        .field("CarFiringControlBtn", &MyGameManager::CarFiringControlBtn)
        .field("SweatchWeaponButton", &MyGameManager::SweatchWeaponButton)
        .field("btnPauseO", &MyGameManager::btnPauseO)
        .field("conversionsound", &MyGameManager::conversionsound)
        .field("RobotToBike", &MyGameManager::RobotToBike)
        .field("findedbull", &MyGameManager::findedbull)
        .field("findedbull2", &MyGameManager::findedbull2)
        .field("findedbull3", &MyGameManager::findedbull3)
        .field("vr", &MyGameManager::vr)
        .field("CrossHair", &MyGameManager::CrossHair)
        .field("RobotMissilefire", &MyGameManager::RobotMissilefire)
        .field("UnlockMisileBtn", &MyGameManager::UnlockMisileBtn)
        .field("BullMissilefireBtn", &MyGameManager::BullMissilefireBtn)
        .field("BullUnlockMisileBtn", &MyGameManager::BullUnlockMisileBtn)
        .field("FormulaMissilefireBtn", &MyGameManager::FormulaMissilefireBtn)
        .field("FormulaUnlockMisileBtn", &MyGameManager::FormulaUnlockMisileBtn)
        .field("PowerCarPlayers", &MyGameManager::PowerCarPlayers);
    // These names are how operations are reached by text, so a renamed method must keep its string
    // or have its users changed too. ActiveWinWindow is one of them: StartLevelComplete schedules
    // it by name.
    t.op("btn_Done", &MyGameManager::btn_Done)
        .op("UpdateLevelScore", &MyGameManager::UpdateLevelScore)
        .op("LevelPoint", &MyGameManager::LevelPoint)
        .op("btn_pause", &MyGameManager::btn_pause)
        .op("btn_resume", &MyGameManager::btn_resume)
        .op("BtnExtraTime", &MyGameManager::BtnExtraTime)
        .op("ExtraTimeSuccess", &MyGameManager::ExtraTimeSuccess)
        .op("ExtraTimeFail", &MyGameManager::ExtraTimeFail)
        .op("btn_Skip", &MyGameManager::btn_Skip)
        .op("SuccessSkipVideo", &MyGameManager::SuccessSkipVideo)
        .op("btn_Next", &MyGameManager::btn_Next)
        .op("btn_Rate", &MyGameManager::btn_Rate)
        .op("newnext", &MyGameManager::newnext)
        .op("btnRateLatter", &MyGameManager::btnRateLatter)
        .op("rateuspanelfalse", &MyGameManager::rateuspanelfalse)
        .op("btn_Replay", &MyGameManager::btn_Replay)
        .op("btn_MainMenu", &MyGameManager::btn_MainMenu)
        .op("ActiveTutorialPanel", &MyGameManager::ActiveTutorialPanel)
        .op("DeActiveTutorialPanel", &MyGameManager::DeActiveTutorialPanel)
        .op("MakeBoolTrue", &MyGameManager::MakeBoolTrue)
        .op("MakeBoolFalse", &MyGameManager::MakeBoolFalse)
        .op("ResetValue", &MyGameManager::ResetValue)
        .op("PlaySound", &MyGameManager::PlaySound)
        .op("TargetForEachLevel", &MyGameManager::TargetForEachLevel)
        .op("TargetAssigner", &MyGameManager::TargetAssigner)
        .op("TargetMinus", &MyGameManager::TargetMinus)
        .op("ActiveWinWindow", &MyGameManager::ActiveWinWindow)
        .op("ConversionBtn", &MyGameManager::ConversionBtn)
        .op("PlayerToOn", &MyGameManager::PlayerToOn)
        .op("AimLock", &MyGameManager::AimLock)
        .op("ConvertAnimToPlay", &MyGameManager::ConvertAnimToPlay)
        .op("btnCarToTransformer", &MyGameManager::btnCarToTransformer)
        .op("CarToFlyCar", &MyGameManager::CarToFlyCar)
        .op("FlyCarToCar", &MyGameManager::FlyCarToCar)
        .op("BtnRobotToLion", &MyGameManager::BtnRobotToLion)
        .op("BtnRobotToShip", &MyGameManager::BtnRobotToShip)
        .op("BtnLionToRobot", &MyGameManager::BtnLionToRobot)
        .op("BtnShipToRobot", &MyGameManager::BtnShipToRobot)
        .op("LionToFlyingLion", &MyGameManager::LionToFlyingLion)
        .op("FlyingLionToLion", &MyGameManager::FlyingLionToLion)
        .op("switchWeapons", &MyGameManager::switchWeapons)
        .op("Find_bull", &MyGameManager::Find_bull)
        .op("Find_Gorilla", &MyGameManager::Find_Gorilla)
        .op("FindFlying", &MyGameManager::FindFlying)
        .op("assignmaptodragon", &MyGameManager::assignmaptodragon)
        .op("FlyEnemiesActive", &MyGameManager::FlyEnemiesActive)
        .op("FlyEnemyMapOn", &MyGameManager::FlyEnemyMapOn)
        .op("FlyEnemyMapOff", &MyGameManager::FlyEnemyMapOff)
        .op("FlyEnemyOff", &MyGameManager::FlyEnemyOff)
        .op("LandEnemiesActive", &MyGameManager::LandEnemiesActive)
        .op("CallHandAttackAnim", &MyGameManager::CallHandAttackAnim)
        .op("CallBodyPowerAttackAnim", &MyGameManager::CallBodyPowerAttackAnim)
        .op("CallBodyAttackAnim", &MyGameManager::CallBodyAttackAnim)
        .op("CallJumpAttackAnim", &MyGameManager::CallJumpAttackAnim)
        .op("CallPunchAttackAnim", &MyGameManager::CallPunchAttackAnim)
        .op("CallKickAttackAnim", &MyGameManager::CallKickAttackAnim)
        .op("CallLizardAttackAnim", &MyGameManager::CallLizardAttackAnim)
        .op("StartAiming", &MyGameManager::StartAiming)
        .op("StopAiming", &MyGameManager::StopAiming)
        .op("RobotFireStart", &MyGameManager::RobotFireStart)
        .op("RobotFireChange", &MyGameManager::RobotFireChange)
        .op("GorillaFires", &MyGameManager::GorillaFires)
        .op("BullFireChange", &MyGameManager::BullFireChange)
        .op("FormulaFireChange", &MyGameManager::FormulaFireChange)
        .op("FlyingFireStart", &MyGameManager::FlyingFireStart)
        .op("TankFireStart", &MyGameManager::TankFireStart)
        .op("TankFireStop", &MyGameManager::TankFireStop)
        .op("FormulaPower", &MyGameManager::FormulaPower)
        .op("FormulaPower2", &MyGameManager::FormulaPower2)
        .op("GetExtraMisile", &MyGameManager::GetExtraMisile)
        .op("GetBullExtraMisile", &MyGameManager::GetBullExtraMisile)
        .op("GetFormulaExtraMisile", &MyGameManager::GetFormulaExtraMisile)
        .op("ActiveMisileFire", &MyGameManager::ActiveMisileFire)
        .op("ActiveBullMisileFire", &MyGameManager::ActiveBullMisileFire)
        .op("ActiveFormulaMisileFire", &MyGameManager::ActiveFormulaMisileFire)
        .op("DeActiveMisileFire", &MyGameManager::DeActiveMisileFire)
        .op("DeActiveBullMisileFire", &MyGameManager::DeActiveBullMisileFire)
        .op("DeActiveFormulaMisileFire", &MyGameManager::DeActiveFormulaMisileFire);
}

MS_REGISTER_TYPE(MyGameManager);

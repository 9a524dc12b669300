/*
 * Drives a level menu from the unlock count of the current game mode. When the screen is enabled
 * it reads the mode, lights the stars and sets the face of each level button; a press then stores
 * the level and checks it against the count, ending in either the confirm button or a timed
 * notice. A video request remembers its level in numToUnlock, and the later reward call raises the
 * count of the mode read at enable time. Level numbers start at 1 and the scene arrays at 0, so
 * level n sits at index n - 1.
 */
#include "menus/LevelSelection.h"

#include <algorithm>

#include "ads/RewardedAdsController.h"
#include "platform/app/App.h"
#include "platform/audio/Sound.h"
#include "platform/core/Log.h"
#include "platform/core/Saturating.h"
#include "platform/core/World.h"
#include "progress/Preferences.h"

using namespace platform;

namespace {

// Starting and stopping the notice both go by this name; with two different names, on_disable
// would miss the running sequence.
constexpr const char* kNoticeSequence = "wait";
constexpr float kNotice_s = 2.0f;
constexpr float kPageLock_s = 1.0f;

// Entry k of a scene array, or an empty object (every operation on it does nothing).
SceneObject at(const std::vector<SceneObject>& list, int k) {
    return k >= 0 && k < static_cast<int>(list.size()) ? list[k] : SceneObject();
}

// A button the scene left unset gives a null pointer here and is skipped.
void set_interactable(Handle<Button>& b, bool on) {
    if (Button* button = b.get()) button->interactable = on;
}

// The write side of unlock_value. Both switches must pair a mode with the same record, or a video
// would raise the count of another mode. Modes outside 2 to 6 write nothing.
void set_unlock_value(Preferences& p, int mode, int v) {
    switch (mode) {
        case 2:
            p.LevelUnlock(v);
            break;
        case 3:
            p.LevelUnlockBike(v);
            break;
        case 4:
            p.LevelUnlockTank(v);
            break;
        case 5:
            p.LevelUnlockJet(v);
            break;
        case 6:
            p.LevelUnlockShip(v);
            break;
        default:
            break;
    }
}

}  // namespace

MS_REGISTER_TYPE(LevelSelection);

// Registers the static, the scene fields and the ops under string names. srcBtnClick is not among
// them, because on_start creates it.
void LevelSelection::describe(Type<LevelSelection>& t) {
    using L = LevelSelection;
    t.static_field("Instance", &L::Instance)
        .field("BtnLevels", &L::BtnLevels)
        .field("BtnLocked", &L::BtnLocked)
        .field("BtnVideo", &L::BtnVideo)
        .field("SelectImg", &L::SelectImg)
        .field("filedstars", &L::filedstars)
        .field("_levelgroup", &L::_levelgroup)
        .field("nextbutton", &L::nextbutton)
        .field("previousbutton", &L::previousbutton)
        .field("Btn_ActualSelect", &L::Btn_ActualSelect)
        .field("pleaseWaitPannel", &L::pleaseWaitPannel)
        .field("MessagePannel", &L::MessagePannel)
        .field("GameTypePannel", &L::GameTypePannel)
        .field("levelSelectionPannel", &L::levelSelectionPannel)
        .field("TotalCoins", &L::TotalCoins)
        .field("buttonClicksound", &L::buttonClicksound)
        .field("BtnClickClip", &L::BtnClickClip)
        .op("SelectLevelPress", &L::SelectLevelPress)
        .op("ActualSelectClicked", &L::ActualSelectClicked)
        .op("LetsPlay", &L::LetsPlay)
        .op("btnLocked", &L::btnLocked)
        .op("VideoWatched", &L::VideoWatched)
        .op("BtnRewardedVideo", &L::BtnRewardedVideo)
        .op("ShowNext", &L::ShowNext)
        .op("ShowPre", &L::ShowPre)
        .op("btn_back", &L::btn_back)
        .op("btn_rate_us", &L::btn_rate_us)
        .op("CrossbtnSound", &L::CrossbtnSound)
        .op("PlaySound", &L::PlaySound)
        .op("OnSuccessWatchVideo", &L::OnSuccessWatchVideo)
        .op("LevelRewardedCoinsSuccess", &L::LevelRewardedCoinsSuccess)
        .op("AppearNextPre", &L::AppearNextPre);
}

// The 0 for other modes makes SelectLevelPress treat every level as locked there.
int LevelSelection::unlock_value(const Preferences& p, int mode) {
    switch (mode) {
        case 2:
            return p.LevelUnlock();
        case 3:
            return p.LevelUnlockBike();
        case 4:
            return p.LevelUnlockTank();
        case 5:
            return p.LevelUnlockJet();
        case 6:
            return p.LevelUnlockShip();
        default:
            return 0;
    }
}

void LevelSelection::on_start() {
    Instance = this;
    if (Text* t = TotalCoins.get()) t->text = std::to_string(Preferences::Instance().Coins());
    AudioSource* src = object().add_component<AudioSource>();
    // Keeps the new source silent until PlaySound asks it for a clip.
    src->play_on_awake = false;
    srcBtnClick = src;
    pleaseWaitPannel.set_active(false);
}

// Reads the mode and the counts afresh whenever the screen is enabled, so a mode chosen in between
// takes effect. The mode stays in _gameMode, which level presses and video rewards use until the
// next enable.
void LevelSelection::on_enable() {
    ActiveStars();
    _gameMode = Preferences::Instance().GameMode();
    if (_gameMode == 2) log_info("Case==", _gameMode);
    if (_gameMode == 5) log_info("Case JET==", _gameMode);
    LevelUnlocking(_gameMode);
}

void LevelSelection::on_disable() {
    // The engine drops the pending calls and sequences of a hidden screen: the page lock and
    // the locked-level notice end with it instead of outliving it for good.
    AppearNextPre();
    // A stopped wait() never reaches its last line, so the panel has to be hidden here by hand.
    stop_sequences(kNoticeSequence);
    MessagePannel.set_active(false);
}

// Lights one star fewer than the unlock count: a count of 5 gives last = 3, so stars 0 to 3 go on,
// and a count of 1 gives -1 and lights none. The size limit keeps a count larger than the star
// list inside it. Stars are only switched on here, never off.
void LevelSelection::ActiveStars() {
    // The stars follow the robot challenge, whatever mode's levels are on show.
    const int last = std::min(platform::sub_saturated(Preferences::Instance().LevelUnlock(), 2),
                              static_cast<int>(filedstars.size()) - 1);
    for (int k = 0; k <= last; ++k) filedstars[k].set_active(true);
}

void LevelSelection::show_video_face() {
    // With every level unlocked VideoPosition is one past the last button: no video face.
    if (VideoPosition < 0 || VideoPosition >= static_cast<int>(BtnLevels.size())) return;
    at(BtnLocked, VideoPosition).set_active(false);
    at(BtnVideo, VideoPosition).set_active(true);
}

// Splits the buttons at the unlock count v. With v = 3 and ten buttons, indices 0 to 2 become
// playable, VideoPosition ends at 3, so level 4 offers the video, and indices 4 to 9 stay locked.
// Modes other than 2 to 6 leave the buttons as they are.
void LevelSelection::LevelUnlocking(int mode) {
    const int v = unlock_value(Preferences::Instance(), mode);
    const int n = static_cast<int>(BtnLevels.size());
    // These modes keep every level button on and lay the lock or video face beside it, whereas
    // modes 4 and 6 switch the buttons of locked levels off.
    if (mode == 2 || mode == 3 || mode == 5) {
        for (int k = 0; k < n; ++k) {
            BtnLevels[k].set_active(true);
            if (k < v) {
                at(BtnLocked, k).set_active(false);
                at(BtnVideo, k).set_active(false);
                // Overwritten on each unlocked pass, so it ends just past the last unlocked
                // button.
                VideoPosition = k + 1;
            } else {
                at(BtnLocked, k).set_active(true);
                at(BtnVideo, k).set_active(false);
            }
        }
        // Has to follow the loop, whose locked branch turns the video face at this position off
        // again.
        show_video_face();
    } else if (mode == 4 || mode == 6) {
        for (int k = 0; k < n; ++k) {
            if (k < v) {
                BtnLevels[k].set_active(true);
                at(BtnLocked, k).set_active(false);
                at(BtnVideo, k).set_active(false);
                VideoPosition = k + 1;
            } else {
                BtnLevels[k].set_active(false);
                at(BtnLocked, k).set_active(true);
                at(BtnVideo, k).set_active(false);
            }
            // Inside the loop this also undoes the locked branch: with v = 3, pass k = 3 locks
            // index 3 and this call gives it the video face at once. A face shown early, such as
            // index 1 after pass 0, is cleared by the next unlocked pass.
            show_video_face();
        }
    }
}

void LevelSelection::AppearNextPre() {
    set_interactable(nextbutton, true);
    set_interactable(previousbutton, true);
}

// Swaps the visible page and wraps at both ends: with five groups, next from index 4 goes to 0 and
// previous from 0 goes to 4. Both arrows are locked whichever was pressed, so no second turn can
// start from them until AppearNextPre frees them.
void LevelSelection::turn_page(int step) {
    click();
    set_interactable(nextbutton, false);
    set_interactable(previousbutton, false);
    // The string is the op name given in describe, so the two have to stay the same.
    invoke("AppearNextPre", kPageLock_s);
    // The old page must go off before i changes, since i is the only record of which page is
    // showing.
    at(_levelgroup, i).set_active(false);
    const int pages = static_cast<int>(_levelgroup.size());
    if (step > 0)
        i = i < pages - 1 ? i + 1 : 0;
    else
        i = i < 1 ? kPageCount - 1 : i - 1;
    at(_levelgroup, i).set_active(true);
}

void LevelSelection::ShowNext() {
    turn_page(+1);
}

void LevelSelection::ShowPre() {
    turn_page(-1);
}

void LevelSelection::SelectLevelPress(int levelNum) {
    click();
    Preferences::Instance().Level(levelNum);
    for (SceneObject& s : SelectImg) s.set_active(false);
    // A number outside the list marks nothing: 0 becomes index -1, for which at returns an empty
    // object.
    at(SelectImg, levelNum - 1).set_active(true);
    // Robot, bike and jet keep the playable face of a locked level on beside its other face,
    // and the menu lays faces out side by side: such a level gets the locked notice, and no
    // play button, instead of starting.
    if (levelNum >= 1 && levelNum <= unlock_value(Preferences::Instance(), _gameMode)) {
        // With a count of 3, level 3 gets the play button and level 4 gets the notice.
        Btn_ActualSelect.set_active(true);
    } else {
        // Also removes the button left on by an earlier press on a playable level.
        Btn_ActualSelect.set_active(false);
        btnLocked();
    }
}

void LevelSelection::ActualSelectClicked() {
    pleaseWaitPannel.set_active(true);
}

void LevelSelection::LetsPlay() {
    pleaseWaitPannel.set_active(true);
}

void LevelSelection::btnLocked() {
    start_sequence(kNoticeSequence, wait());
}

Sequence LevelSelection::wait() {
    MessagePannel.set_active(true);
    // The qualifier is needed, because plain wait inside this class names the coroutine itself.
    co_await platform::wait(kNotice_s);
    MessagePannel.set_active(false);
}

void LevelSelection::btn_back() {
    click();
    GameTypePannel.set_active(true);
    levelSelectionPannel.set_active(false);
}

// Num counts from 1. It is kept because the reward arrives in a separate call that carries no
// level number.
void LevelSelection::VideoWatched(int Num) {
    numToUnlock = Num;
    RewardedAdsController::request_video(RewardCode::LevelUnlock);
}

// Completes the request made by VideoWatched. For level 4 with a count of 3, index 3 loses its
// video face and gets its button, the count becomes 4, and index 4, which is level 5, takes over
// the video face.
void LevelSelection::OnSuccessWatchVideo() {
    const int n = static_cast<int>(BtnLevels.size());
    // The starting value 0 fails this check too, so a reward that no request preceded unlocks
    // nothing.
    if (numToUnlock < 1 || numToUnlock > n) {
        log_error("LevelSelection on '", object().path(), "': a level video for level ",
                  numToUnlock, " of ", n, "; nothing unlocked");
        return;
    }
    at(BtnVideo, numToUnlock - 1).set_active(false);
    BtnLevels[numToUnlock - 1].set_active(true);
    Preferences& p = Preferences::Instance();
    // A video never takes back levels that are unlocked already.
    set_unlock_value(p, _gameMode,
                     std::max(unlock_value(p, _gameMode), static_cast<int>(numToUnlock)));
    // After the last level there is no next button to offer a video on.
    if (numToUnlock < n) {
        at(BtnLocked, numToUnlock).set_active(false);
        at(BtnVideo, numToUnlock).set_active(true);
    }
    ActiveStars();
}

void LevelSelection::BtnRewardedVideo() {
    RewardedAdsController::request_video(RewardCode::LevelCoins);
}

void LevelSelection::LevelRewardedCoinsSuccess() {
    Preferences& p = Preferences::Instance();
    // The saturating sum stops at the top of the range, so a full purse cannot wrap to a negative
    // one.
    p.Coins(add_saturated(p.Coins(), kVideoCoins));
}

void LevelSelection::btn_rate_us() {
    App& app = world().service<App>();
    app.open_url(app.config().more_games_url());
}

void LevelSelection::click() {
    world().service<Sound>().play_ui(buttonClicksound);
}

void LevelSelection::CrossbtnSound() {
    click();
}

// Uses this object's own source and BtnClickClip, unlike click(), which goes through the Sound
// service. Before on_start the handle is empty and nothing plays.
void LevelSelection::PlaySound() {
    if (AudioSource* src = srcBtnClick.get()) src->play_one_shot(BtnClickClip);
}

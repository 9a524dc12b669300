#pragma once
// The level screen of modes 2 to 6: a page of level buttons, each with one of three faces
// (playable, locked, watch-a-video). Levels 1 to the mode's unlock count are playable, the next
// one can be unlocked by a rewarded video, the rest are locked. Picking a level stores it and
// shows the confirm button; confirming shows the please-wait panel, whose loader starts the
// level scene. Its object must be named "LevelSelectionScroll": the reward relay pays the
// level video (reward code 2) there, and the coin video (code 14) through `Instance`.
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class Preferences;

class LevelSelection : public platform::Behaviour {
public:
    using SceneObject = platform::SceneObject;
    static constexpr int kVideoCoins = 1000;
    static constexpr int kPageCount = 5;

    static inline platform::Handle<LevelSelection> Instance;

    std::vector<SceneObject> BtnLevels, BtnLocked, BtnVideo, SelectImg, filedstars, _levelgroup;
    platform::Handle<platform::Button> nextbutton, previousbutton;
    SceneObject Btn_ActualSelect, pleaseWaitPannel, MessagePannel, GameTypePannel,
        levelSelectionPannel;
    platform::Handle<platform::Text> TotalCoins;
    platform::AudioClip buttonClicksound, BtnClickClip;
    platform::Handle<platform::AudioSource> srcBtnClick;  // made on the first frame

    void on_start() override;
    void on_enable() override;
    void on_disable() override;

    void SelectLevelPress(int levelNum);
    void ActualSelectClicked();
    void LetsPlay();
    void btnLocked();
    void VideoWatched(int Num);
    void BtnRewardedVideo();
    void ShowNext();
    void ShowPre();
    void btn_back();
    void btn_rate_us();
    void CrossbtnSound();
    void PlaySound();
    void OnSuccessWatchVideo();
    void LevelRewardedCoinsSuccess();
    void AppearNextPre();

    int video_position() const { return VideoPosition; }
    int page() const { return i; }

    /// The unlock count of game mode 2 to 6; 0 for any other mode.
    static int unlock_value(const Preferences& p, int mode);

    static void describe(platform::Type<LevelSelection>& t);

private:
    void ActiveStars();
    void LevelUnlocking(int mode);
    void show_video_face();
    void turn_page(int step);
    void click();
    platform::Sequence wait();

    int32_t _gameMode = 0;
    int32_t VideoPosition = 0;
    int32_t numToUnlock = 0;
    int32_t i = 0;
};

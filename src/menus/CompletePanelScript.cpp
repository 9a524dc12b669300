/*
 * Fills the level-complete panel: completion time, coin total and a reward number that counts up
 * over several frames. on_start works out the time from the level's limit and what was left on the
 * clock, then starts the count-up sequence. The doubled reward takes a separate path, where the
 * button only requests a video and DoubleRewardFun pays the coins.
 */
#include "menus/CompletePanelScript.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>

#include "ads/RewardedAdsController.h"
#include "platform/audio/Sound.h"
#include "platform/core/Log.h"
#include "platform/core/Saturating.h"
#include "platform/core/World.h"
#include "progress/MyGameManager.h"
#include "progress/Preferences.h"

using namespace platform;

void CompletePanelScript::describe(Type<CompletePanelScript>& t) {
    t.static_field("Instance", &CompletePanelScript::Instance)
        .field("TotalCoins", &CompletePanelScript::TotalCoins)
        .field("RemTime", &CompletePanelScript::RemTime)
        .field("field", &CompletePanelScript::field)
        .field("targetScore", &CompletePanelScript::targetScore)
        .field("currentDisplayScore", &CompletePanelScript::currentDisplayScore)
        .field("double_reward_button", &CompletePanelScript::double_reward_button)
        .op("BtnDoubleReward", &CompletePanelScript::BtnDoubleReward)
        .op("DoubleRewardFun", &CompletePanelScript::DoubleRewardFun);
}

std::string CompletePanelScript::FormatCompleteTime(float complete_time_s) {
    // A time extended by a video can leave more on the clock than the level's limit: no
    // negative times on the panel.
    if (!(complete_time_s > 0.0f)) complete_time_s = 0.0f;
    // Caps the text at 99:59, so the minutes never need a third digit.
    complete_time_s = std::min(complete_time_s, 99.0f * 60.0f + 59.0f);
    long minutes = static_cast<long>(std::floor(complete_time_s / 60.0f));
    // lrint follows the current rounding mode, so the mode is set for this one call and then put
    // back for the rest of the program.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);  // halves to even
    long seconds = std::lrint(std::fmod(complete_time_s, 60.0f));
    std::fesetround(saved);
    // Rounding can reach a full minute: 119.6 s gives 1 minute and 59.6 s, which rounds to 60 and
    // is shown as 02:00.
    if (seconds >= 60) ++minutes, seconds -= 60;
    char text[48];
    std::snprintf(text, sizeof text, "%02ld:%02ld", minutes, seconds);
    return text;
}

void CompletePanelScript::on_start() {
    Instance = this;
    // The level controller froze the clock to show the panel; the count-up needs it running.
    world().clock().set_time_scale(1.0f);
    world().service<Sound>().set_paused(false);
    ShowCoins();

    const MyGameManager* level = MyGameManager::Instance.get();
    Remainingtime = level ? level->myTime : 0.0f;
    // Levels count from 1 and the list from 0. The saturating subtraction cannot overflow, and a
    // level below 1 gives a negative index that the next check turns away.
    const int index = platform::sub_saturated(Preferences::Instance().Level(), 1);
    if (level && index >= 0 && index < static_cast<int>(level->TimeForEachLevel.size())) {
        StartTime = level->TimeForEachLevel[index];
    } else {
        StartTime = Remainingtime;  // no limit known: shows 00:00 rather than a made-up time
        log_warning("CompletePanelScript: no time limit for level ", index + 1,
                    "; the completion time reads 00:00");
    }
    // myTime is the time left, so a limit of 120 with 45 remaining gives 75 s, shown as 01:15.
    CompleteTime = StartTime - Remainingtime;
    if (RemTime) RemTime->text = FormatCompleteTime(CompleteTime);
    start_sequence("CountUpToTarget", CountUpToTarget());
}

// Runs one step per frame. A target below 1 ends it at once, with the text left as it was.
Sequence CompletePanelScript::CountUpToTarget() {
    // The count stops on the target's whole part, so a fractional target still ends it.
    const float top = std::max(0.0f, std::trunc(targetScore));
    while (currentDisplayScore < top) {
        currentDisplayScore += world().clock().delta_time() * kCountPerSecond;
        // The clamp keeps the last step from overshooting: with a target of 500, 499 plus 3.7
        // shows 500.
        currentDisplayScore = std::clamp(std::trunc(currentDisplayScore), 0.0f, top);
        if (field) field->text = std::to_string(static_cast<long long>(currentDisplayScore));
        co_await next_frame();
    }
}

void CompletePanelScript::BtnDoubleReward() {
    RewardedAdsController::request_video(RewardCode::DoubleReward);
}

void CompletePanelScript::DoubleRewardFun() {
    if (field) field->text = "1000";
    // With the button hidden, the panel offers no second video for the same level.
    if (double_reward_button) double_reward_button.set_active(false);
    Preferences& p = Preferences::Instance();
    // Saturating, so a coin total near the integer limit stops there instead of wrapping to a
    // negative number.
    p.Coins(add_saturated(p.Coins(), kDoubleRewardCoins));
    ShowCoins();
}

void CompletePanelScript::ShowCoins() {
    if (TotalCoins) TotalCoins->text = std::to_string(Preferences::Instance().Coins());
}

MS_REGISTER_TYPE(CompletePanelScript);

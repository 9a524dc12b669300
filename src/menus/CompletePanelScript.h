#pragma once
// The level-complete panel: the time the level took, a reward number counted up to its target,
// the coin total, and a rewarded video that doubles the level's reward once.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"

class CompletePanelScript : public platform::Behaviour {
public:
    /// The count-up climbs by the whole part of frame time x this, each frame.
    static constexpr float kCountPerSecond = 220.0f;
    static constexpr int kDoubleRewardCoins = 500;

    static inline platform::Handle<CompletePanelScript> Instance;

    platform::Handle<platform::Text> TotalCoins;
    platform::Handle<platform::Text> RemTime;
    platform::Handle<platform::Text> field;
    float targetScore = 0.0f;
    float currentDisplayScore = 0.0f;
    platform::SceneObject double_reward_button;

    void on_start() override;
    /// Asks for the video that doubles the reward (reward code 9).
    void BtnDoubleReward();
    /// The watched video's reward: 500 more coins, "1000" shown, the button gone.
    void DoubleRewardFun();

    /// "MM:SS" of a completion time: whole minutes, and the seconds' remainder rounded to the
    /// nearest (a half to even). 59.5 s or more of remainder carries into the next minute.
    static std::string FormatCompleteTime(float complete_time_s);

    static void describe(platform::Type<CompletePanelScript>& t);

private:
    platform::Sequence CountUpToTarget();
    void ShowCoins();

    float Remainingtime = 0.0f;
    float StartTime = 0.0f;
    float CompleteTime = 0.0f;
};

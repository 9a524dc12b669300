#pragma once
// The reward relay: a screen writes its reward code into Data::value and asks for a rewarded
// video; when an ad network reports the video watched, RewardedAdWatched pays the screen that
// asked. The relay's object survives scene loads.
#include "ads/RewardCode.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class Data : public platform::Behaviour {
public:
    /// The pending reward code (RewardCode, 1..15); not cleared by a dispatch.
    static inline int value = 0;

    void on_start() override;

    /// Pays the reward of Data::value to its screen; an unknown code or a missing screen pays
    /// nothing and the relay stays usable.
    static void RewardedAdWatched();

    static void describe(platform::Type<Data>& t);
};

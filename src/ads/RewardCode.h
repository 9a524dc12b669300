#pragma once
// The reward codes: which screen a watched rewarded video pays. A screen asks for a video with
// its code (RewardedAdsController::request_video), the relay (Data) routes the watched video back
// by it. The numbers are what Data::value holds and scene files may set.

enum class RewardCode : int {
    ItemSelectionCoins = 1,  // the character screen's coin video
    LevelUnlock = 2,         // the level screen's unlock video
    CanvasSkip = 3,          // the level controller found by its "Canvas" object: skip the level
    FreeMode = 4,            // the free-roam video of the game-type screen
    FirstPack = 5,           // the store's three packs and its coin video
    SecondPack = 6,
    ThirdPack = 7,
    StoreCoins = 8,
    DoubleReward = 9,        // the level-complete panel doubles its reward
    MissileRefill = 10,      // the three weapon refills of the level controller
    BullMissileRefill = 11,
    FormulaMissileRefill = 12,
    ExtraTime = 13,          // the level controller's extra time
    LevelCoins = 14,         // the level screen's coin video
    Skip = 15,               // the level controller's skip button
};

/// The number Data::value carries for a code.
constexpr int reward_value(RewardCode code) { return static_cast<int>(code); }

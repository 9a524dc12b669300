#pragma once
// The advert switches of the run, read from remote settings. This first version holds the
// switches the level controller reads; the priority list and the network set-up come with the
// ad placement.
#include "platform/core/TypeRegistry.h"

class AdsIds_Zorv {
public:
    /// Show ad network A's banner during levels.
    static inline bool BannerView = false;
    /// Set on devices where ad network A must stay off.
    static inline bool IsHuwaieDevice = false;

    static void describe(platform::Type<AdsIds_Zorv>& t);
};

#pragma once
// The third game-link panel: a cross-promotion feed of its own.
#include "promo/CrossPromoHandler.h"

class GameLink3Handler : public CrossPromoHandler {
public:
    static constexpr CrossPromoFeed kFeed{
        "GameLink3Handler", "NativeAds: ", "GameLink3_NativeAds.json", "Gamelink3NativeAds_"};
    static inline bool _updatesChecked = false;

    GameLink3Handler() : CrossPromoHandler(kFeed, _updatesChecked) {}

    static void describe(platform::Type<GameLink3Handler>& t);
};

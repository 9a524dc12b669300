#pragma once
// The second game-link panel: a cross-promotion feed of its own.
#include "promo/CrossPromoHandler.h"

class GameLink2Handler : public CrossPromoHandler {
public:
    static constexpr CrossPromoFeed kFeed{
        "GameLink2Handler", "NativeAds: ", "GameLink2_NativeAds.json", "Gamelink2NativeAds_"};
    static inline bool _updatesChecked = false;

    GameLink2Handler() : CrossPromoHandler(kFeed, _updatesChecked) {}

    static void describe(platform::Type<GameLink2Handler>& t);
};

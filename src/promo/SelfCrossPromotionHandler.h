/*
 * Supplies file names, a log prefix and an update flag to CrossPromoHandler, which does the work.
 */
#pragma once
// The main cross-promotion panel of the menu.
#include "promo/CrossPromoHandler.h"

class SelfCrossPromotionHandler : public CrossPromoHandler {
public:
    static constexpr CrossPromoFeed kFeed{
        "SelfCrossPromotionHandler", "SelfCrossPromo: ", "SelfCrossPromo.json", "SelfCrossPromo_"};
    static inline bool _updatesChecked = false;

    // The base keeps references to both, so they must outlive the instance.
    SelfCrossPromotionHandler() : CrossPromoHandler(kFeed, _updatesChecked) {}

    static void describe(platform::Type<SelfCrossPromotionHandler>& t);
};

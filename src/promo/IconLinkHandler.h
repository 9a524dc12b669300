#pragma once
// The small icon link: a cross-promotion feed of its own.
#include "promo/CrossPromoHandler.h"

class IconLinkHandler : public CrossPromoHandler {
public:
    static constexpr CrossPromoFeed kFeed{"IconLinkHandler", "NativeAds: ", "icon_Ads.json",
                                          "IconAds_"};
    static inline bool _updatesChecked = false;

    IconLinkHandler() : CrossPromoHandler(kFeed, _updatesChecked) {}

    static void describe(platform::Type<IconLinkHandler>& t);
};

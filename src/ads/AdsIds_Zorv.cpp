#include "ads/AdsIds_Zorv.h"

void AdsIds_Zorv::describe(platform::Type<AdsIds_Zorv>& t) {
    t.static_field("BannerView", &AdsIds_Zorv::BannerView)
        .static_field("IsHuwaieDevice", &AdsIds_Zorv::IsHuwaieDevice);
}

MS_REGISTER_TYPE(AdsIds_Zorv);

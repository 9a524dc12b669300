/*
 * Registers the shared panel fields and this class's update flag, but names the close object
 * closeBtn, not closeButton.
 */
#include "promo/SelfCrossPromotionHandler.h"

void SelfCrossPromotionHandler::describe(platform::Type<SelfCrossPromotionHandler>& t) {
    t.inherit<CrossPromoHandler>().static_field("_updatesChecked",
                                                &SelfCrossPromotionHandler::_updatesChecked);
    describe_common(t, "closeBtn");
}

MS_REGISTER_TYPE(SelfCrossPromotionHandler);

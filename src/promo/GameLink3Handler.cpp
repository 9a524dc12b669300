/*
 * Adds this class's own update flag to the shared panel fields; the close object is closeButton.
 */
#include "promo/GameLink3Handler.h"

void GameLink3Handler::describe(platform::Type<GameLink3Handler>& t) {
    t.inherit<CrossPromoHandler>().static_field("_updatesChecked",
                                                &GameLink3Handler::_updatesChecked);
    describe_common(t, "closeButton");
}

MS_REGISTER_TYPE(GameLink3Handler);

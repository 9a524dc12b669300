/*
 * Registers the shared panel fields, with closeButton as the close object's name, and this class's
 * update flag.
 */
#include "promo/GameLink2Handler.h"

void GameLink2Handler::describe(platform::Type<GameLink2Handler>& t) {
    t.inherit<CrossPromoHandler>().static_field("_updatesChecked",
                                                &GameLink2Handler::_updatesChecked);
    describe_common(t, "closeButton");
}

MS_REGISTER_TYPE(GameLink2Handler);

/*
 * Exposes the shared panel fields under this type, with its own update flag and a closeButton
 * field.
 */
#include "promo/IconLinkHandler.h"

void IconLinkHandler::describe(platform::Type<IconLinkHandler>& t) {
    t.inherit<CrossPromoHandler>().static_field("_updatesChecked",
                                                &IconLinkHandler::_updatesChecked);
    describe_common(t, "closeButton");
}

MS_REGISTER_TYPE(IconLinkHandler);

#include "promo/AppItem.h"

#include "platform/app/UrlCheck.h"
#include "platform/core/Log.h"

void AppItem::Print() const {
    // Every piece came from a download: control characters are escaped before they reach a log.
    platform::log_info("Title: ", platform::printable_for_log(AppTitle),
                       ", icon url: ", platform::printable_for_log(IconUrl),
                       ", id: ", platform::printable_for_log(Id));
}

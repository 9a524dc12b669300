/*
 * Registers the marker type with its shown flag and colour as fields.
 */
#include "platform/kits/MapMarker.h"

namespace platform {

void MapMarker::describe(Type<MapMarker>& t) {
    t.field("shown", &MapMarker::shown).field("colour", &MapMarker::colour);
}

MS_REGISTER_TYPE(MapMarker);

}  // namespace platform

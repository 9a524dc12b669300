#pragma once
// A marker of the minimap kit: its object appears on the map while `shown` is set.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class MapMarker : public Behaviour {
public:
    bool shown = true;
    /// Colour of the marker on the map.
    Vec4 colour{1.0f, 0.2f, 0.2f, 1.0f};

    /// Shows or hides the marker on the map (the object stays as it is).
    void set_shown(bool s) { shown = s; }

    static void describe(Type<MapMarker>& t);
};

}  // namespace platform

#pragma once
// The minimap kit: a top-down map that follows one object; markers on other objects show on it
// while their shown flag is set.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class MiniMap : public Behaviour {
public:
    /// The object the map is centred on (none: the map holds still).
    SceneObject target;
    /// Height of the map camera above the target, in units.
    float height = 120.0f;
    /// Half the width of the area shown, in units.
    float view_half_size = 80.0f;

    /// Centres the map on t from the next late update; none holds the map still.
    void set_target(SceneObject t) { target = t; }
    void on_late_update() override;

    static void describe(Type<MiniMap>& t);
};

}  // namespace platform

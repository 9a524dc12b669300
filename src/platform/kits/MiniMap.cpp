/*
 * Holds its object `height` units straight above the target in each late update, changing position
 * only; without a target it stays put.
 */
#include "platform/kits/MiniMap.h"

namespace platform {

void MiniMap::describe(Type<MiniMap>& t) {
    t.field("target", &MiniMap::target)
        .field("height", &MiniMap::height)
        .field("view_half_size", &MiniMap::view_half_size);
}

void MiniMap::on_late_update() {
    if (!target) return;
    const Vec3 p = target.position();
    object().set_position({p.x, p.y + height, p.z});
}

MS_REGISTER_TYPE(MiniMap);

}  // namespace platform

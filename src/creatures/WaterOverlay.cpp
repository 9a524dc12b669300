/*
 * Stateless helpers: the caller keeps the layer that find_layer returns and passes it back to
 * show, so an empty result is a normal value here.
 */
#include "creatures/WaterOverlay.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace platform;

SceneObject WaterOverlay::find_layer(World& world, const Behaviour& who) {
    SceneObject canvas = world.find_with_tag("Canvas");
    if (canvas && canvas.child_count() > 0) return canvas.child(0);
    log_warning(who.type_name(), " on '", who.object().path(),
                "': no object tagged \"Canvas\" with a child, so there is no water overlay to "
                "show; tag the level's canvas and put the overlay first under it");
    return {};
}

bool WaterOverlay::is_water(const Contact& contact) {
    return contact.other.compare_tag("waterplane");
}

void WaterOverlay::show(SceneObject layer, SceneObject extra, bool on) {
    // Comparing with the object's own active flag first means repeated calls with the same value
    // change nothing, and an empty handle is skipped.
    if (layer && layer.active_self() != on) layer.set_active(on);
    if (extra && extra.active_self() != on) extra.set_active(on);
}

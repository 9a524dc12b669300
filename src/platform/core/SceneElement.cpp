/*
 * Logs a bad index into a list from a scene; the caller picks the fallback and describes it in
 * `instead`.
 */
#include "platform/core/SceneElement.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

void log_outside_scene_list(const Component& owner, std::string_view field, int index,
                            size_t size, std::string_view instead) {
    // type() may be null, and the error is still worth logging then.
    const std::string_view type = owner.type() ? std::string_view(owner.type()->name) : "component";
    log_error(type, " on '", owner.object().path(), "': ", field, "[", index,
              "] is outside the scene's ", size, " entries; ", instead);
}

}  // namespace platform

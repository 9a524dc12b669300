/*
 * Stores sprites by name, checking the pixel buffer against the size before accepting one.
 */
#include "platform/ui/Sprites.h"

#include "platform/core/Log.h"

namespace platform {

bool Sprites::set(std::string name, Sprite sprite) {
    // Four bytes a pixel, so 2 x 3 needs 24; a non-positive size gives 0, which is refused below.
    // Widening before multiplying avoids int overflow.
    const size_t expected =
        sprite.width > 0 && sprite.height > 0
            ? static_cast<size_t>(sprite.width) * static_cast<size_t>(sprite.height) * 4u
            : 0u;
    if (name.empty() || expected == 0 || sprite.rgba.size() != expected) {
        log_error("Sprites: '", name, "' refused: ", sprite.width, " x ", sprite.height, " with ",
                  sprite.rgba.size(), " bytes of pixels");
        return false;
    }
    // One counter serves all names and is not reset by remove(), so a name added again gets a new
    // revision.
    sprite.revision = next_revision_++;
    sprites_.insert_or_assign(std::move(name), std::move(sprite));
    return true;
}

const Sprite* Sprites::find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

bool Sprites::remove(std::string_view name) {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) return false;
    sprites_.erase(it);
    return true;
}

}  // namespace platform

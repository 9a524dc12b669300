#pragma once
// Sprites made while the game runs (a downloaded icon, say), kept by name so that an Image shows
// one by setting its `sprite` to that name. The window uploads a sprite's pixels when it first
// draws it and again whenever the name is given new pixels (the revision changes); headless runs
// only keep them.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Service.h"

namespace platform {

struct Sprite {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // RGBA8, rows top to bottom
    Vec2 pivot{0.5f, 0.5f};     // in 0..1 of the size, from the bottom-left corner
    uint64_t revision = 0;      // set by the store: differs each time the name is replaced
};

class Sprites : public Service {
public:
    /// The world's sprite store (world.service<Sprites>()): empty.
    explicit Sprites(World& world) : Service(world) {}

    /// Stores (or replaces) the sprite under `name`. A sprite whose pixel count does not match
    /// its size is refused with an error logged; false then, and the old sprite stays.
    bool set(std::string name, Sprite sprite);
    /// The sprite of that name, or null. Valid until the name is set or removed again.
    const Sprite* find(std::string_view name) const;
    /// Forgets the sprite; true when there was one.
    bool remove(std::string_view name);
    /// Sprites stored.
    size_t size() const { return sprites_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Sprite, Hash, std::equal_to<>> sprites_;
    uint64_t next_revision_ = 1;
};

}  // namespace platform

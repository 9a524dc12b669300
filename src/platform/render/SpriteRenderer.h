#pragma once
// SpriteRenderer: draws a sprite, a flat picture, in its object's x-y plane, facing the object's
// -z (towards a camera that looks along the object's +z), centred on the object. `width` and
// `height` are the sprite's size in world units before the object's scale. Disabling the
// behaviour hides the picture only. The window draws it; headless it is data for game code:
// its bounds size backdrops and markers.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <typename T>
class Type;

/// An axis-aligned box: centre and full size, world units.
struct SpriteBounds {
    Vec3 center{0.0f};
    Vec3 size{0.0f};
    /// The low and high corners, and the half size.
    Vec3 min() const { return center - size * 0.5f; }
    Vec3 max() const { return center + size * 0.5f; }
    Vec3 extents() const { return size * 0.5f; }
};

class SpriteRenderer : public Behaviour {
public:
    std::string sprite;  // texture asset name; "" a plain quad of `color`
    float width = 1.0f;  // world units at scale 1
    float height = 1.0f;
    Vec4 color{1.0f};
    bool flip_x = false;
    bool flip_y = false;

    /// The sprite's own bounds: its size in world units, unscaled, centred on the origin (depth 0).
    SpriteBounds sprite_bounds() const;
    /// The box the drawn picture takes in the world, with the object's scale and rotation.
    SpriteBounds bounds() const;

    void on_enable() override;
    void on_disable() override;

    static void describe(Type<SpriteRenderer>& t);
};

}  // namespace platform

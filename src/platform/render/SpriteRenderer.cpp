/*
 * Exposes a sprite's fields to the type registry by name, keeps the component registered with the
 * Render service while it is enabled, and measures the picture. Both bounds methods count an
 * unusable width or height as 0.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

namespace platform {

MS_REGISTER_TYPE(SpriteRenderer);

void SpriteRenderer::describe(Type<SpriteRenderer>& t) {
    t.field("sprite", &SpriteRenderer::sprite)
        .field("width", &SpriteRenderer::width)
        .field("height", &SpriteRenderer::height)
        .field("color", &SpriteRenderer::color)
        .field("flip_x", &SpriteRenderer::flip_x)
        .field("flip_y", &SpriteRenderer::flip_y);
}

namespace {

/// A size that is not a positive number draws nothing and measures 0.
float usable(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

}  // namespace

SpriteBounds SpriteRenderer::sprite_bounds() const {
    return {Vec3(0.0f), Vec3(usable(width), usable(height), 0.0f)};
}

SpriteBounds SpriteRenderer::bounds() const {
    const SceneObject o = object();
    const float hw = usable(width) * 0.5f, hh = usable(height) * 0.5f;
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    // Bit 0 of i picks the x side and bit 1 the y side, so i = 2 is the corner (-hw, hh). All four
    // are needed because rotation can make any of them the extreme: a 4 x 2 sprite at scale 1,
    // turned 90 degrees about z, measures 2 x 4.
    for (int i = 0; i < 4; ++i) {
        const Vec3 corner((i & 1) ? hw : -hw, (i & 2) ? hh : -hh, 0.0f);
        const Vec3 p = o.transform_point(corner);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

void SpriteRenderer::on_enable() {
    if (usable(width) == 0.0f || usable(height) == 0.0f)
        log_warning("SpriteRenderer on '", object().path(), "': width and height must be positive (",
                    width, " x ", height, "); nothing is drawn");
    // The warning does not stop the registration.
    world().service<Render>().add(this);
}

void SpriteRenderer::on_disable() { world().service<Render>().remove(this); }

}  // namespace platform

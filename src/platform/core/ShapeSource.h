#pragma once
// A component that can describe its shape as world-space triangles (colliders, level meshes).
// Navigation builds its mesh from these without knowing any physics library.
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class ShapeSource {
public:
    virtual ~ShapeSource() = default;
    /// Appends the shape's triangles in world space, three vertices each.
    virtual void append_world_triangles(std::vector<Vec3>& out) const = 0;
};

}  // namespace platform

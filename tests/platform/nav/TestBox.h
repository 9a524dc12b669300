#pragma once
// A box shape for the navigation tests: the triangles a box collider gives the navmesh.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ShapeSource.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshSource.h"

namespace testing_support {

class TestBox : public platform::Component, public platform::ShapeSource {
public:
    platform::Vec3 center{0.0f};  // local
    platform::Vec3 size{1.0f};

    void append_world_triangles(std::vector<platform::Vec3>& out) const override;
    static void describe(platform::Type<TestBox>& t);
};

/// An object at `center` with a box of `size` marked for the navmesh as `area`.
platform::SceneObject add_box(platform::World& world, const std::string& name,
                              platform::Vec3 center, platform::Vec3 size,
                              platform::NavArea area = platform::NavArea::Walkable);

}  // namespace testing_support

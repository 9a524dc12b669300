/*
 * Turns a box held as a local center and size into twelve world-space triangles for the navmesh,
 * and builds scene objects that carry such a box.
 */
#include "TestBox.h"

#include "platform/core/TypeRegistry.h"

namespace testing_support {

using platform::Vec3;

void TestBox::append_world_triangles(std::vector<Vec3>& out) const {
    const Vec3 h = size * 0.5f;
    // Bits 0, 1 and 2 of the index pick the positive side in x, y and z, so c[5] (binary 101) is
    // +x, -y, +z; kFaces depends on this numbering.
    Vec3 c[8];
    for (int i = 0; i < 8; ++i)
        c[i] = object().transform_point(
            center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
    // Two triangles per face; winding varies on purpose (the navmesh must not care).
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                     {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : kFaces) {
        out.insert(out.end(), {c[f[0]], c[f[1]], c[f[2]]});
        out.insert(out.end(), {c[f[0]], c[f[2]], c[f[3]]});
    }
}

void TestBox::describe(platform::Type<TestBox>& t) {
    t.field("center", &TestBox::center).field("size", &TestBox::size);
}

platform::SceneObject add_box(platform::World& world, const std::string& name, Vec3 center,
                              Vec3 size, platform::NavArea area) {
    platform::SceneObject o = world.create_object(name);
    o.set_position(center);
    // The box's own center stays zero, as the object's position already places it; setting both
    // would shift it twice.
    o.add_component<TestBox>()->size = size;
    o.add_component<platform::NavMeshSource>()->area = area;
    return o;
}

}  // namespace testing_support

namespace platform {
using testing_support::TestBox;
MS_REGISTER_TYPE(TestBox);
}  // namespace platform

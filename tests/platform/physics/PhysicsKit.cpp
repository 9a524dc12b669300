/*
 * Builds objects with colliders and bodies for physics tests, and records the contact hooks a
 * behaviour receives. The builders set layer and position before adding the collider, and the ball
 * builder puts a body on top of a sphere. Logged lines and contacts grow together, so one index
 * serves both until a test changes either list.
 */
#include "PhysicsKit.h"

#include "platform/core/TypeRegistry.h"

using namespace platform;

namespace physics_test {

void ContactLog::log(const char* what, const Contact& c) {
    const std::string line = std::string(what) + " " + (c.other ? c.other.name() : "none");
    lines.push_back(line);
    contacts.push_back(c);
    // Runs after both lists hold the entry, so the record stands even if the callback throws.
    if (then) then(line, c);
}

std::vector<std::string> ContactLog::runs() const {
    std::vector<std::string> out;
    // "stay A", "stay A", "exit A" becomes "stay A x2", "exit A"; i jumps to the start of the next
    // run, and an empty log gives an empty result.
    for (size_t i = 0; i < lines.size();) {
        size_t j = i;
        while (j < lines.size() && lines[j] == lines[i]) ++j;
        out.push_back(j - i == 1 ? lines[i] : lines[i] + " x" + std::to_string(j - i));
        i = j;
    }
    return out;
}

std::vector<std::string> names(const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->object().name());
    return out;
}

SceneObject PhysicsFixture::box(const std::string& name, const Vec3& pos, const Vec3& size,
                                int layer) {
    SceneObject o = world().create_object(name);
    o.set_layer(layer);
    o.set_position(pos);
    o.add_component<BoxCollider>()->size = size;
    return o;
}

SceneObject PhysicsFixture::sphere(const std::string& name, const Vec3& pos, float radius,
                                   int layer) {
    SceneObject o = world().create_object(name);
    o.set_layer(layer);
    o.set_position(pos);
    o.add_component<SphereCollider>()->radius = radius;
    return o;
}

Rigidbody* PhysicsFixture::ball(const std::string& name, const Vec3& pos, float radius,
                                float mass) {
    SceneObject o = sphere(name, pos, radius);
    auto* rb = o.add_component<Rigidbody>();
    rb->mass = mass;
    return rb;
}

SceneObject PhysicsFixture::floor(float half_size) {
    // Centred at -0.5 with height 1, so the top is at 0; a half size of 10 gives a 20 by 20 slab.
    return box("Floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(2.0f * half_size, 1.0f, 2.0f * half_size));
}

MS_REGISTER_TYPE(ContactLog);

}  // namespace physics_test

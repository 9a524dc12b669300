/*
 * Puts the physics service in front of a PhysicsBackend that it owns and hands nearly every call
 * to. The frame and fixed-step hooks drive the simulation, while queries and settings go straight
 * to the backend between them. What is decided here is small: null colliders, zero-length lines
 * and the trigger default of the shorter overloads. The end of the file hooks a "physics" section
 * into scene loading, which reaches the same service through set_gravity.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/scene/SceneFile.h"

namespace platform {

Physics::Physics(World& world)
    : Service(world), backend_(std::make_unique<physics_detail::PhysicsBackend>(world)) {}

// Defined here because the header only forward-declares PhysicsBackend, and unique_ptr needs the
// complete type to delete it.
Physics::~Physics() = default;

void Physics::on_frame_begin() {
    backend_->begin_frame();
}

void Physics::on_fixed_step(float dt_s) {
    // A step of 0 still syncs the objects into Bullet, but the backend returns before simulating
    // or counting it.
    backend_->step(dt_s);
}

Vec3 Physics::gravity() const {
    return backend_->gravity();
}

void Physics::set_gravity(const Vec3& g) {
    // The backend logs and drops a vector that is not finite, keeping the old gravity.
    backend_->set_gravity(g);
}

bool Physics::queries_hit_triggers() const {
    return backend_->queries_hit_triggers;
}

void Physics::set_queries_hit_triggers(bool hit) {
    backend_->queries_hit_triggers = hit;
}

std::vector<Collider*> Physics::overlap_sphere(const Vec3& centre, float radius, uint32_t mask,
                                               size_t max_results, QueryTriggers triggers) {
    std::vector<Collider*> out;
    backend_->overlap_sphere(centre, radius, mask, max_results, triggers, out);
    return out;
}

std::vector<Collider*> Physics::overlap_box(const Vec3& centre, const Vec3& half_extents,
                                            uint32_t mask, size_t max_results,
                                            QueryTriggers triggers) {
    std::vector<Collider*> out;
    backend_->overlap_box(centre, half_extents, mask, max_results, triggers, out);
    return out;
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float max_distance, uint32_t mask,
                      RaycastHit& hit, QueryTriggers triggers) {
    return backend_->raycast(origin, direction, max_distance, mask, triggers, hit);
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float max_distance, uint32_t mask) {
    // This overload takes no trigger argument, so set_queries_hit_triggers decides.
    return backend_->raycast(origin, direction, max_distance, mask, QueryTriggers::UseGlobal, hit);
}

bool Physics::linecast(const Vec3& start, const Vec3& end, uint32_t mask, RaycastHit& hit,
                       QueryTriggers triggers) {
    const float len = glm::length(end - start);
    // Written as a negated test so that a NaN length is turned away along with a zero one; the hit
    // is cleared so no earlier result lingers.
    if (!(len > 0.0f)) {
        hit = RaycastHit();
        return false;
    }
    // The length becomes the distance limit: from (0, 0, 0) to (0, 3, 4) it is 5.
    return backend_->raycast(start, end - start, len, mask, triggers, hit);
}

bool Physics::linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, uint32_t mask) {
    return linecast(start, end, mask, hit, QueryTriggers::UseGlobal);
}

void Physics::ignore_collision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b) {
        log_warning("physics: ignore_collision needs two colliders (one was none); nothing done");
        return;
    }
    backend_->ignore(*a, *b, ignore);
}

bool Physics::is_ignoring_collision(const Collider* a, const Collider* b) const {
    return a && b && backend_->ignoring(*a, *b);
}

void Physics::sync_transforms() {
    // This level updates every unit even if its pose is unchanged, so edited collider fields are
    // picked up too, not just moves.
    backend_->sync(physics_detail::PhysicsBackend::SyncLevel::Everything);
}

size_t Physics::body_count() const {
    return backend_->body_count();
}

size_t Physics::collider_count() const {
    return backend_->collider_count();
}

int64_t Physics::step_count() const {
    return backend_->step_count();
}

Physics& physics() {
    World* w = World::current();
    assert(w && "physics() needs a live world");
    return w->service<Physics>();
}

namespace {

// A scene may set the gravity: "physics": {"gravity": [0, -9.81, 0]}.
std::string physics_section(World& world, const Json& j, bool apply) {
    if (!j.is_object()) return "expected {\"gravity\": [x, y, z]}";
    // Starts at the default, so an empty section applies (0, -9.81, 0) instead of keeping the
    // current gravity.
    Vec3 g(0.0f, -9.81f, 0.0f);
    for (auto& [key, value] : j.items()) {
        if (key != "gravity") return "unknown key '" + key + "' (expected \"gravity\")";
        if (!value.is_array() || value.size() != 3 || !value[0].is_number() ||
            !value[1].is_number() || !value[2].is_number())
            return "gravity: expected [x, y, z]";
        for (int i = 0; i < 3; ++i)
            if (!json_float(value[i], g[i])) return "gravity: " + float_error(value[i]);
    }
    // Reached only once all keys have passed; without `apply` the section is just checked and the
    // service is not touched.
    if (apply) world.service<Physics>().set_gravity(g);
    return {};
}

// The lambda runs during static initialisation to enter the handler in the table; the bool only
// gives it something to initialise.
[[maybe_unused]] const bool g_section = [] {
    SceneBuilder::sections()["physics"] = physics_section;
    return true;
}();

}  // namespace

}  // namespace platform

// Overlap, ray and line queries. Overlaps search the layer indexes (LayerIndex.h) of the layers
// they ask for, so colliders on other layers cost nothing; rays walk Bullet's broadphase tree,
// dropping other layers on its leaves. Each candidate is then tested against its exact shape.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsBackend.h"

namespace platform::physics_detail {

namespace {

constexpr float kTouchSlop = 1e-4f;
// Rays "of unlimited length" stop here: far beyond any level, still fine for float maths.
constexpr float kMaxRay = 1.0e6f;
// How far past each of its ends a ray runs in Bullet, and how near an end a surface met in that
// skin still counts as met (see raycast).
constexpr float kRaySkin = 0.05f;
constexpr float kRayTolerance = 0.01f;

/// True when two convex shapes touch (GJK; penetration counts).
bool convex_touch(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                  const btTransform& tb) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(a, b, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = ta;
    in.m_transformB = tb;
    in.m_maximumDistanceSquared = BT_LARGE_FLOAT;
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    // No result only happens when the depth solver gives up on a deep overlap.
    return !out.m_hasResult || out.m_distance <= kTouchSlop;
}

/// Separating-axis test of two oriented boxes.
bool boxes_touch(const Vec3& ca, const glm::mat3& ra, const Vec3& ea, const Vec3& cb,
                 const glm::mat3& rb, const Vec3& eb) {
    const Vec3 d = cb - ca;
    Vec3 axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = ra[i];
    for (int i = 0; i < 3; ++i) axes[n++] = rb[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const Vec3 c = glm::cross(ra[i], rb[j]);
            if (glm::dot(c, c) > 1e-10f) axes[n++] = c;
        }
    for (int k = 0; k < n; ++k) {
        const Vec3& a = axes[k];
        float pa = 0.0f, pb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            pa += ea[i] * std::fabs(glm::dot(ra[i], a));
            pb += eb[i] * std::fabs(glm::dot(rb[i], a));
        }
        if (std::fabs(glm::dot(d, a)) > pa + pb + kTouchSlop) return false;
    }
    return true;
}

/// Triangle against an axis-aligned box centred at the origin (Akenine-Möller).
bool triangle_touches_box(const Vec3& v0, const Vec3& v1, const Vec3& v2, const Vec3& h) {
    const Vec3 e[3] = {v1 - v0, v2 - v1, v0 - v2};
    const Vec3 v[3] = {v0, v1, v2};
    // The box's axes.
    for (int i = 0; i < 3; ++i) {
        const float lo = std::min({v0[i], v1[i], v2[i]});
        const float hi = std::max({v0[i], v1[i], v2[i]});
        if (lo > h[i] + kTouchSlop || hi < -h[i] - kTouchSlop) return false;
    }
    // The triangle's plane.
    const Vec3 n = glm::cross(e[0], e[1]);
    const float r = h.x * std::fabs(n.x) + h.y * std::fabs(n.y) + h.z * std::fabs(n.z);
    if (std::fabs(glm::dot(n, v0)) > r + kTouchSlop) return false;
    // Cross products of edges and box axes.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Vec3 axis(0.0f);
            axis[j] = 1.0f;
            const Vec3 a = glm::cross(axis, e[i]);
            if (glm::dot(a, a) < 1e-12f) continue;
            float lo = glm::dot(v[0], a), hi = lo;
            for (int k = 1; k < 3; ++k) {
                const float p = glm::dot(v[k], a);
                lo = std::min(lo, p);
                hi = std::max(hi, p);
            }
            const float rad = h.x * std::fabs(a.x) + h.y * std::fabs(a.y) + h.z * std::fabs(a.z);
            if (lo > rad + kTouchSlop || hi < -rad - kTouchSlop) return false;
        }
    return true;
}

/// Walks the mesh triangles near a local box and reports whether any passes the test.
template <typename Test>
struct TriangleProbe : btTriangleCallback {
    explicit TriangleProbe(Test t) : test(t) {}
    void processTriangle(btVector3* tri, int, int) override {
        if (!hit && test(gl(tri[0]), gl(tri[1]), gl(tri[2]))) hit = true;
    }
    Test test;
    bool hit = false;
};

struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const PhysicsBackend& b, uint32_t m, bool t) : backend(b), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return proxy_passes(p, mask, triggers) && unit_of(p);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        if (r.m_hitFraction < min_fraction || r.m_hitFraction > max_fraction)
            return m_closestHitFraction;  // in a skin, beyond the ray's two ends
        const auto* u = static_cast<const Unit*>(r.m_collisionObject->getUserPointer());
        const int child =
            u && u->compound && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e = backend.entry_at(r.m_collisionObject, child);
        if (!e || !PhysicsBackend::passes(*e, mask, triggers)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        entry = e;
        normal = normal_in_world
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    const PhysicsBackend& backend;
    uint32_t mask;
    bool triggers;
    btScalar min_fraction = 0.0f;
    btScalar max_fraction = 1.0f;
    ColliderEntry* entry = nullptr;
    btVector3 normal{0.0f, 0.0f, 0.0f};
};

/// The sphere test of a mesh (triangles or hull), apart so the primitives' tests stay small
/// enough to inline into the query loop.
[[gnu::noinline]] bool mesh_touches_sphere(const QueryShape& b, const btTransform& xf,
                                           const Vec3& c, float r) {
    const float rr = (r + kTouchSlop) * (r + kTouchSlop);
    if (auto* mesh = dynamic_cast<const btConcaveShape*>(b.shape)) {
        const Vec3 local = gl(xf.invXform(bt(c)));
        TriangleProbe probe([&](const Vec3& a, const Vec3& b2, const Vec3& d) {
            const Vec3 q = closest_point_on_triangle(local, a, b2, d);
            return glm::dot(q - local, q - local) <= rr;
        });
        mesh->processAllTriangles(&probe, bt(local - Vec3(r)), bt(local + Vec3(r)));
        return probe.hit;
    }
    btSphereShape sphere(std::max(r, 1e-4f));
    return convex_touch(&sphere, btTransform(btQuaternion::getIdentity(), bt(c)),
                        static_cast<const btConvexShape*>(b.shape), xf);
}

/// The sphere test against one collider's shape, inlined into the query loop (it runs for
/// hundreds of candidates per query).
[[gnu::always_inline]] inline bool sphere_hits(const QueryShape& b, const btTransform& xf,
                                               const Vec3& c, float r) {
    // The shape as the index holds it (just synced): no trip to the component or its object.
    const float rr = (r + kTouchSlop) * (r + kTouchSlop);
    switch (b.kind) {
        case ShapeKind::Sphere: {
            const Vec3 d = gl(xf.getOrigin()) - c;
            const float reach = r + b.radius + kTouchSlop;
            return glm::dot(d, d) <= reach * reach;
        }
        case ShapeKind::Box: {
            const Vec3 local = gl(xf.invXform(bt(c)));
            const Vec3 q = glm::clamp(local, -b.half_extents, b.half_extents);
            return glm::dot(q - local, q - local) <= rr;
        }
        case ShapeKind::Capsule: {
            const Vec3 local = gl(xf.invXform(bt(c)));
            Vec3 ax(0.0f);
            ax[b.axis] = b.half_segment;
            const Vec3 q = closest_point_on_segment(local, -ax, ax);
            const float reach = r + b.radius + kTouchSlop;
            return glm::dot(q - local, q - local) <= reach * reach;
        }
        case ShapeKind::Mesh:
            break;
    }
    return mesh_touches_sphere(b, xf, c, r);
}

}  // namespace

bool PhysicsBackend::hits_triggers(QueryTriggers t) const {
    return t == QueryTriggers::Collide || (t == QueryTriggers::UseGlobal && queries_hit_triggers);
}

bool PhysicsBackend::box_touches(const QueryShape& b, const btTransform& xf, const Vec3& c,
                                 const Vec3& h) {
    switch (b.kind) {
        case ShapeKind::Sphere: {
            const Vec3 centre = gl(xf.getOrigin());
            const Vec3 q = glm::clamp(centre, c - h, c + h);
            return glm::dot(q - centre, q - centre) <=
                   (b.radius + kTouchSlop) * (b.radius + kTouchSlop);
        }
        case ShapeKind::Box: {
            const btMatrix3x3& m = xf.getBasis();
            glm::mat3 rot;
            for (int col = 0; col < 3; ++col) rot[col] = Vec3(m[0][col], m[1][col], m[2][col]);
            return boxes_touch(c, glm::mat3(1.0f), h, gl(xf.getOrigin()), rot, b.half_extents);
        }
        case ShapeKind::Capsule:
        case ShapeKind::Mesh:
            break;
    }
    if (auto* mesh = dynamic_cast<const btConcaveShape*>(b.shape)) {
        // The world box seen from the mesh: test triangles in world space, relative to the box.
        const btTransform inv = xf.inverse();
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner =
                c + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
            const btVector3 l = inv(bt(corner));
            lo.setMin(l);
            hi.setMax(l);
        }
        TriangleProbe probe([&](const Vec3& a, const Vec3& b2, const Vec3& d) {
            auto world = [&](const Vec3& v) { return gl(xf(bt(v))) - c; };
            return triangle_touches_box(world(a), world(b2), world(d), h);
        });
        mesh->processAllTriangles(&probe, lo, hi);
        return probe.hit;
    }
    btBoxShape box(bt(glm::max(h, Vec3(1e-4f))));
    box.setMargin(0.0f);
    return convex_touch(&box, btTransform(btQuaternion::getIdentity(), bt(c)),
                        static_cast<const btConvexShape*>(b.shape), xf);
}

void PhysicsBackend::finish_overlap(std::vector<std::pair<uint32_t, Collider*>>& found,
                                    std::vector<Collider*>& out) {
    // find_overlaps kept at most max_results; only those are sorted.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    out.clear();
    out.reserve(found.size());
    for (const auto& f : found) out.push_back(f.second);
}

// ---------------------------------------------------------------------------------------------
// The layer indexes.

void PhysicsBackend::touch(Unit& u) {
    if (u.index_dirty) return;
    u.index_dirty = true;
    u.index_dirty_at = index_dirty_.size();
    index_dirty_.push_back(&u);
}

void PhysicsBackend::unindex(ColliderEntry& e) {
    if (e.slot.layer >= 0) index_[e.slot.layer].remove(e.slot);
}

void PhysicsBackend::index_unit(Unit& u) {
    if (!u.in_world) {
        for (ColliderEntry* e : u.children) unindex(*e);
        return;
    }
    const btTransform& pose = u.object->getWorldTransform();
    IndexItem it;
    for (ColliderEntry* e : u.children) {
        it.xf = u.compound && e->child >= 0 ? pose * u.compound->getChildTransform(e->child) : pose;
        btVector3 lo, hi;
        e->shape->getAabb(it.xf, lo, hi);
        // The exact tests count kTouchSlop as touching: the box must reach further.
        it.lo = gl(lo) - Vec3(10.0f * kTouchSlop);
        it.hi = gl(hi) + Vec3(10.0f * kTouchSlop);
        it.order = e->order;
        it.trigger = e->trigger;
        it.collider = e->collider;
        it.slot = &e->slot;
        it.shape = query_shape(*e);
        const int layer = e->data->layer & 31;
        if (e->slot.layer == layer) {
            index_[layer].update(it);
        } else {
            unindex(*e);
            index_[layer].insert(it, layer);
        }
    }
}

void PhysicsBackend::refresh_index() {
    // index_unit never touches, creates or destroys a unit: the list holds still meanwhile.
    for (Unit* u : index_dirty_) {
        u->index_dirty = false;
        index_unit(*u);
    }
    index_dirty_.clear();
}

const LayerIndex& PhysicsBackend::layer_index(int layer) {
    sync(SyncLevel::Hot);
    refresh_index();
    LayerIndex& index = index_[layer & 31];
    index.prepare(step_count_);
    return index;
}

template <typename Test>
void PhysicsBackend::find_overlaps(const Vec3& lo, const Vec3& hi, bool sphere, const Vec3& centre,
                                   float radius, uint32_t mask, size_t max_results, bool triggers,
                                   Test&& test) {
    // Every collider whose box is in reach, from the compact part of the indexes alone...
    candidates_.clear();
    for (uint32_t bits = mask; bits; bits &= bits - 1) {
        LayerIndex& index = index_[std::countr_zero(bits)];
        if (!index.size()) continue;
        index.prepare(step_count_);
        index.query(
            lo, hi, sphere, centre, radius, triggers,
            [&](uint32_t order, const IndexItem& it) { candidates_.emplace_back(order, &it); });
    }
    // ...then exact tests in creation order batches: a capped query tests the first ones it
    // needs (selected, not sorted), and more only for those that missed.
    found_.clear();
    auto by_order = [](const auto& a, const auto& b) { return a.first < b.first; };
    auto first = candidates_.begin();
    const auto end = candidates_.end();
    while (first != end && found_.size() < max_results) {
        const size_t want = max_results - found_.size();
        auto last = end;
        if (static_cast<size_t>(end - first) > want) {
            last = first + static_cast<std::ptrdiff_t>(want);
            if (want == 1)
                std::iter_swap(first, std::min_element(first, end, by_order));
            else
                std::nth_element(first, last, end, by_order);
        }
        for (auto i = first; i != last; ++i)
            if (test(*i->second)) found_.emplace_back(i->first, i->second->collider);
        first = last;
    }
}

void PhysicsBackend::overlap_sphere(const Vec3& centre, float radius, uint32_t mask,
                                    size_t max_results, QueryTriggers triggers,
                                    std::vector<Collider*>& out) {
    out.clear();
    if (!finite(centre) || !(radius >= 0.0f) || !std::isfinite(radius)) {
        log_error(
            "physics: overlap_sphere needs a centre of numbers and a radius of 0 or more "
            "(got radius ",
            radius, "); nothing found");
        return;
    }
    sync(SyncLevel::Hot, mask);
    refresh_index();
    find_overlaps(centre - Vec3(radius), centre + Vec3(radius), true, centre, radius, mask,
                  max_results, hits_triggers(triggers), [&](const IndexItem& it) {
                      return sphere_hits(it.shape, it.xf, centre, radius);
                  });
    finish_overlap(found_, out);
}

void PhysicsBackend::overlap_box(const Vec3& centre, const Vec3& half_extents, uint32_t mask,
                                 size_t max_results, QueryTriggers triggers,
                                 std::vector<Collider*>& out) {
    out.clear();
    if (!finite(centre) || !finite(half_extents)) {
        log_error("physics: overlap_box needs a centre and half sizes of numbers; nothing found");
        return;
    }
    const Vec3 h = glm::abs(half_extents);
    sync(SyncLevel::Hot, mask);
    refresh_index();
    find_overlaps(centre - h, centre + h, false, centre, 0.0f, mask, max_results,
                  hits_triggers(triggers),
                  [&](const IndexItem& it) { return box_touches(it.shape, it.xf, centre, h); });
    finish_overlap(found_, out);
}

bool PhysicsBackend::raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                             uint32_t mask, QueryTriggers triggers, RaycastHit& hit) {
    hit = RaycastHit();
    const float len = glm::length(direction);
    if (!finite(origin) || !finite(direction) || std::isnan(max_distance)) {
        log_error("physics: a ray needs an origin, a direction and a length of numbers; no hit");
        return false;
    }
    if (len <= 1e-12f || !(max_distance > 0.0f)) return false;
    sync(SyncLevel::Hot, mask);
    const Vec3 dir = direction / len;
    const float reach = std::min(max_distance, kMaxRay);
    // Bullet's ray test misses a convex shape when the ray starts a hair outside it, or ends a
    // hair inside it (up to about a centimetre for a box, inside its margin). A shot moving in
    // frame steps whose step ended by an enemy's surface flew through it, every time the same
    // when neither moved. So the ray runs a skin further at both ends, and what it meets in the
    // skins is passed over: behind the origin, a shape that holds the origin.
    const float cast = reach + 2.0f * kRaySkin;
    const btVector3 from = bt(origin - dir * kRaySkin);
    const btVector3 to = bt(origin + dir * (reach + kRaySkin));
    RayCallback cb(*this, mask, hits_triggers(triggers));
    // Bullet's hit points are good to a few millimetres, and two rays meeting at a surface can
    // each put it on the other's side: a surface within the tolerance of either end counts.
    cb.min_fraction = (kRaySkin - kRayTolerance) / cast;
    cb.max_fraction = (kRaySkin + reach + kRayTolerance) / cast;
    world_->rayTest(from, to, cb);
    if (!cb.entry) return false;
    const float d = std::clamp(cast * cb.m_closestHitFraction - kRaySkin, 0.0f, reach);
    hit.point = origin + dir * d;
    hit.distance = d;
    const btScalar n2 = cb.normal.length2();
    hit.normal = n2 > 0.0f ? gl(cb.normal / std::sqrt(n2)) : -dir;
    hit.collider = cb.entry->collider;
    hit.rigidbody = body_of(*cb.entry);
    hit.object = SceneObject(cb.entry->data->id);
    return true;
}

bool PhysicsBackend::units_ignored(const Unit& a, const Unit& b) const {
    for (const ColliderEntry* e : a.children)
        for (const ColliderEntry* x : e->ignored)
            if (x->unit == &b) return true;
    return false;
}

void PhysicsBackend::ignore(Collider& a, Collider& b, bool on) {
    flush_pending();
    ColliderEntry* ea = a.entry_;
    ColliderEntry* eb = b.entry_;
    if (!ea || !eb) {
        log_warning("physics: ignore_collision between '", a.object().path(), "' and '",
                    b.object().path(), "' needs both colliders active and enabled; nothing done");
        return;
    }
    if (ea == eb) return;
    const bool has = ignoring(a, b);
    if (on) {
        if (!has) {
            ea->ignored.push_back(eb);
            eb->ignored.push_back(ea);
        }
        // A pair touching already is dropped now; the pair filter keeps it from coming back.
        if (ea->unit && eb->unit && ea->unit->in_world && eb->unit->in_world)
            broadphase_->getOverlappingPairCache()->removeOverlappingPair(
                ea->unit->object->getBroadphaseHandle(), eb->unit->object->getBroadphaseHandle(),
                dispatcher_.get());
    } else if (has) {
        std::erase(ea->ignored, eb);
        std::erase(eb->ignored, ea);
        // Bullet only pairs things up when their boxes start to overlap: ask again now.
        if (ea->unit && ea->unit->in_world) world_->refreshBroadphaseProxy(ea->unit->object.get());
    }
}

bool PhysicsBackend::ignoring(const Collider& a, const Collider& b) const {
    const ColliderEntry* ea = a.entry_;
    const ColliderEntry* eb = b.entry_;
    if (!ea || !eb) return false;
    return std::find(ea->ignored.begin(), ea->ignored.end(), eb) != ea->ignored.end();
}

void PhysicsBackend::forget_ignores(ColliderEntry& e) {
    for (ColliderEntry* x : e.ignored) std::erase(x->ignored, &e);
    e.ignored.clear();
}

}  // namespace platform::physics_detail

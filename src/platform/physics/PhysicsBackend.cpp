#include "platform/physics/PhysicsBackend.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/MeshCollider.h"

namespace platform::physics_detail {

namespace {

// A static collider moved by code is checked before every query for this many steps after its
// last move; resting ones are checked once per step (and at the first query after it).
constexpr int64_t kHotSteps = 50;
// Collider fields (sizes, centre, is_trigger) of everything are read over this many steps, a
// slice per step: they rarely change at run time, and reading all of them every step costs as
// much as a small level's whole simulation. Poses, layers and new components are seen at once.
constexpr size_t kFieldCheckSteps = 8;
constexpr float kMinSize = 1e-4f;
// Bullet's defaults (0.8 m/s, 1 rad/s) put slow rollers to sleep mid-roll.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

}  // namespace

/// Decides which pairs Bullet looks at. Static things never touch each other, nor kinematic
/// ones unless a trigger is involved (nothing would move, and nobody listens for it); the parts
/// of one body never touch; ignored pairs never touch.
struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsBackend& b) : backend(b) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & kStaticGroup) &&
            (p1->m_collisionFilterGroup & kStaticGroup))
            return false;
        const Unit* a = unit_of(p0);
        const Unit* b = unit_of(p1);
        if (!a || !b) return true;
        if (a == b || a->children.empty() || b->children.empty()) return false;
        const Unit* ba = a->owner_body();
        if (ba && ba == b->owner_body()) return false;
        if (!a->dynamic() && !b->dynamic() && !a->has_trigger && !b->has_trigger) return false;
        return !backend.units_ignored(*a, *b);
    }
    const PhysicsBackend& backend;
};

namespace {
bool near(float a, float b) {
    return std::fabs(a - b) <= 1e-6f * std::max(1.0f, std::fabs(a));
}
}  // namespace

bool same_sizes(const WorldShape& a, const WorldShape& b) {
    if (a.kind != b.kind || a.axis != b.axis) return false;
    for (int i = 0; i < 3; ++i)
        if (!near(a.half_extents[i], b.half_extents[i]) || !near(a.scale[i], b.scale[i]))
            return false;
    return near(a.radius, b.radius) && near(a.half_segment, b.half_segment);
}

bool BodyFields::same(const BodyFields& o) const {
    auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
    return bits(mass) == bits(o.mass) && bits(drag) == bits(o.drag) &&
           bits(angular_drag) == bits(o.angular_drag) && constraints == o.constraints &&
           use_gravity == o.use_gravity && kinematic == o.kinematic && continuous == o.continuous;
}

void BodyMotion::setWorldTransform(const btTransform& t) {
    xf = t;
    backend_.moved_.push_back(&unit_);
}

PhysicsBackend::PhysicsBackend(World& world) : owner_(world) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get());
    world_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Only what moved needs its box recomputed; we update static colliders ourselves.
    world_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<PairFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    dt_s_ = world.clock().fixed_delta_time();
}

PhysicsBackend::~PhysicsBackend() {
    // The world destroys its objects before its services, so this only runs with components
    // left over when a service outlives them oddly; cut their links so they never call back.
    for (auto& e : entries_) {
        e->collider->entry_ = nullptr;
        e->collider->physics_ = nullptr;
    }
    for (auto& u : units_) {
        remove_from_world(*u);
        if (u->rb) {
            u->rb->unit_ = nullptr;
            u->rb->physics_ = nullptr;
        }
    }
    for (Rigidbody* rb : pending_bodies_) {
        rb->pending_ = false;
        rb->physics_ = nullptr;
    }
    units_.clear();
    entries_.clear();
}

// ---------------------------------------------------------------------------------------------
// Joining and leaving.

void PhysicsBackend::add_collider(Collider& c) {
    if (c.entry_) return;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = &c;
    e->data = c.object().data();
    e->order = c.creation_order();
    e->reg = next_reg_++;
    e->pending = true;
    e->index = entries_.size();
    c.entry_ = e.get();
    entries_.push_back(std::move(e));
    pending_colliders_.push_back(&c);
}

void PhysicsBackend::remove_collider(Collider& c) {
    ColliderEntry* e = c.entry_;
    if (!e) return;
    if (e->pending)
        std::erase(pending_colliders_, &c);
    else
        detach(*e, true);
    unindex(*e);
    forget_ignores(*e);
    c.entry_ = nullptr;
    const size_t i = e->index;
    if (i + 1 != entries_.size()) {
        std::swap(entries_[i], entries_.back());
        entries_[i]->index = i;
    }
    entries_.pop_back();
}

void PhysicsBackend::add_body(Rigidbody& rb) {
    if (rb.unit_ || rb.pending_) return;
    rb.pending_ = true;
    pending_bodies_.push_back(&rb);
}

void PhysicsBackend::remove_body(Rigidbody& rb) {
    if (rb.pending_) {
        std::erase(pending_bodies_, &rb);
        rb.pending_ = false;
        return;
    }
    Unit* u = rb.unit_;
    if (!u) return;
    // Its colliders wait to be placed again: under a body further up, or as static ones.
    for (ColliderEntry* e : u->colliders) {
        e->unit = nullptr;
        e->child = -1;
        e->pending = true;
        pending_colliders_.push_back(e->collider);
    }
    u->colliders.clear();
    const std::vector<Unit*> sats = u->satellites;
    for (Unit* s : sats) {
        ColliderEntry* e = s->colliders.front();
        destroy_unit(*s);
        e->pending = true;
        pending_colliders_.push_back(e->collider);
    }
    destroy_unit(*u);
}

Rigidbody* PhysicsBackend::body_of(const ColliderEntry& e) {
    if (!e.unit) return nullptr;
    const Unit* b = e.unit->owner_body();
    return b ? b->rb : nullptr;
}

void PhysicsBackend::flush_pending() {
    if (flushing_ || (pending_bodies_.empty() && pending_colliders_.empty())) return;
    flushing_ = true;
    const size_t units_before = units_.size();
    while (!pending_bodies_.empty() || !pending_colliders_.empty()) {
        std::vector<Rigidbody*> bodies;
        bodies.swap(pending_bodies_);
        for (Rigidbody* rb : bodies) {
            rb->pending_ = false;
            create_body(*rb);
        }
        for (Rigidbody* rb : bodies)
            if (rb->unit_) adopt_children(*rb->unit_);
        std::vector<Collider*> colliders;
        colliders.swap(pending_colliders_);
        for (Collider* c : colliders)
            if (c->entry_ && c->entry_->pending) {
                c->entry_->pending = false;
                attach(*c->entry_);
            }
    }
    std::vector<Unit*> dirty;
    dirty.swap(dirty_bodies_);
    for (Unit* u : dirty)
        if (u->shape_dirty) rebuild_body(*u);
    flushing_ = false;
    // A scene load adds thousands of colliders at once; the tree Bullet grows one insert at a
    // time answers queries far slower than one built top-down. Only a flush that brought at
    // least half the colliders is such a load: colliders arriving in waves, a hundred a frame,
    // are left to Bullet's own upkeep, since rebuilding a tree of thousands costs tens of
    // milliseconds in the middle of play.
    const size_t added = units_.size() > units_before ? units_.size() - units_before : 0;
    if (units_.size() >= units_at_last_rebuild_ * 2 && units_.size() >= 1024 &&
        added * 2 >= units_.size()) {
        broadphase_->optimize();
        units_at_last_rebuild_ = units_.size();
    }
}

Unit* PhysicsBackend::find_body_unit(const ColliderEntry& e) const {
    for (const ObjectData* d = e.data; d; d = d->parent)
        for (Component* c : d->components)
            if (auto* rb = dynamic_cast<Rigidbody*>(c); rb && rb->unit_) return rb->unit_;
    return nullptr;
}

void PhysicsBackend::attach(ColliderEntry& e) {
    Collider& c = *e.collider;
    e.trigger = c.is_trigger;
    if (dynamic_cast<CharacterController*>(&c))
        return make_single_unit(e, UnitKind::Controller, nullptr);
    Unit* body = find_body_unit(e);
    if (!body) return make_single_unit(e, UnitKind::Static, nullptr);
    if (e.trigger) return make_single_unit(e, UnitKind::Satellite, body);
    e.unit = body;
    body->colliders.push_back(&e);
    mark_dirty(*body);
}

void PhysicsBackend::mark_dirty(Unit& body) {
    if (body.shape_dirty) return;
    body.shape_dirty = true;
    dirty_bodies_.push_back(&body);
}

void PhysicsBackend::detach(ColliderEntry& e, bool rebuild) {
    Unit* u = e.unit;
    if (!u) return;
    e.unit = nullptr;
    e.child = -1;
    if (u->kind == UnitKind::Body) {
        unindex(e);
        std::erase(u->colliders, &e);
        std::erase(u->children, &e);
        // The compound may still point at this collider's shape: rebuild before it goes.
        if (rebuild && !flushing_)
            rebuild_body(*u);
        else
            mark_dirty(*u);
    } else {
        destroy_unit(*u);
    }
}

Unit& PhysicsBackend::new_unit(UnitKind kind, ObjectData* data) {
    auto u = std::make_unique<Unit>();
    u->kind = kind;
    u->data = data;
    u->index = units_.size();
    units_.push_back(std::move(u));
    watch_.push_back({data, 0, data->layer, data->components.size()});
    Unit& made = *units_.back();
    // Bodies and characters are what code teleports (respawns, resets): every query checks
    // them. Static colliders only while they have moved recently (hot_).
    if (kind == UnitKind::Body || kind == UnitKind::Controller) {
        made.mover_index = movers_.size();
        movers_.push_back(&made);
    }
    return made;
}

void PhysicsBackend::destroy_unit(Unit& u) {
    remove_from_world(u);
    if (u.kind == UnitKind::Satellite && u.body) std::erase(u.body->satellites, &u);
    if (u.kind == UnitKind::Body) {
        for (Unit* s : u.satellites) s->body = nullptr;
        --body_count_;
        if (u.rb) u.rb->unit_ = nullptr;
    }
    for (ColliderEntry* e : u.colliders)
        if (e->unit == &u) e->unit = nullptr, e->child = -1;
    if (u.hot) remove_hot(u);
    if (u.index_dirty) {
        // Out of the list at once: a game that never runs overlap queries never empties it.
        const size_t d = u.index_dirty_at;
        if (d + 1 != index_dirty_.size()) {
            index_dirty_[d] = index_dirty_.back();
            index_dirty_[d]->index_dirty_at = d;
        }
        index_dirty_.pop_back();
    }
    if (u.kind == UnitKind::Body || u.kind == UnitKind::Controller) {
        const size_t m = u.mover_index;
        if (m + 1 != movers_.size()) {
            movers_[m] = movers_.back();
            movers_[m]->mover_index = m;
        }
        movers_.pop_back();
    }
    if (!moved_.empty()) std::erase(moved_, &u);
    if (u.shape_dirty) std::erase(dirty_bodies_, &u);
    const size_t i = u.index;
    if (i + 1 != units_.size()) {
        std::swap(units_[i], units_.back());
        std::swap(watch_[i], watch_.back());
        units_[i]->index = i;
    }
    units_.pop_back();
    watch_.pop_back();
}

void PhysicsBackend::make_single_unit(ColliderEntry& e, UnitKind kind, Unit* body) {
    Unit& u = new_unit(kind, e.data);
    u.colliders = {&e};
    e.unit = &u;
    e.child = -1;
    if (kind == UnitKind::Controller) u.cc = static_cast<CharacterController*>(e.collider);
    if (kind == UnitKind::Satellite) {
        u.body = body;
        body->satellites.push_back(&u);
    }
    u.object = std::make_unique<btCollisionObject>();
    u.object->setUserPointer(&u);
    if (kind == UnitKind::Static) {
        u.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // Static objects asleep, as Bullet does for static bodies: sleeping bodies resting on
        // them then cost no narrow phase.
        u.object->setActivationState(ISLAND_SLEEPING);
    } else {
        u.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        u.object->setActivationState(DISABLE_DEACTIVATION);
    }
    set_trigger_flags(u);
    const WorldShape ws = e.collider->world_shape();
    if (build_shape(e, ws, false)) {
        u.object->setCollisionShape(e.shape.get());
        u.children = {&e};
    }
    place_single(u);
    add_to_world(u);
}

void PhysicsBackend::set_trigger_flags(Unit& u) {
    const ColliderEntry& e = *u.colliders.front();
    u.has_trigger = e.trigger;
    int flags = u.object->getCollisionFlags();
    flags = e.trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                      : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    u.object->setCollisionFlags(flags);
    if (btBroadphaseProxy* p = u.object->getBroadphaseHandle())
        p->m_collisionFilterGroup = e.trigger ? p->m_collisionFilterGroup | kTriggerBit
                                              : p->m_collisionFilterGroup & ~kTriggerBit;
    if (u.in_world) touch(u);
}

void PhysicsBackend::create_body(Rigidbody& rb) {
    Unit& u = new_unit(UnitKind::Body, rb.object().data());
    u.rb = &rb;
    rb.unit_ = &u;
    ++body_count_;
    u.motion = std::make_unique<BodyMotion>(*this, u);
    u.motion->xf = object_pose(u.data);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, u.motion.get(), &empty_shape_);
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(&u);
    u.object = std::move(body);
    apply_body_fields(u);
    mark_dirty(u);
}

void PhysicsBackend::adopt_children(Unit& body) {
    // Colliders already standing under this object (static, or under a body further up) now
    // belong to it.
    std::vector<ObjectData*> stack{body.data};
    while (!stack.empty()) {
        ObjectData* d = stack.back();
        stack.pop_back();
        if (!d->active_in_hierarchy) continue;
        for (Component* c : d->components)
            if (auto* col = dynamic_cast<Collider*>(c)) {
                ColliderEntry* e = col->entry_;
                if (!e || e->pending || !e->unit) continue;
                if (e->unit->owner_body() == &body) continue;
                if (e->unit->kind == UnitKind::Controller) continue;
                if (find_body_unit(*e) != &body) continue;
                detach(*e, true);
                e->pending = true;
                pending_colliders_.push_back(col);
            }
        for (ObjectData* child : d->children) stack.push_back(child);
    }
}

size_t PhysicsBackend::ShapeKeyHash::operator()(const ShapeKey& k) const {
    size_t h = 1469598103934665603ull;
    for (uint32_t w : k.words) h = (h ^ w) * 1099511628211ull;
    return h;
}

std::shared_ptr<btCollisionShape> PhysicsBackend::shared_shape(const WorldShape& ws) {
    ShapeKey key{};
    key.words[0] = static_cast<uint32_t>(ws.kind) | (static_cast<uint32_t>(ws.axis) << 8);
    const float r = std::max(ws.radius, kMinSize);
    const Vec3 h = glm::max(ws.half_extents, Vec3(kMinSize));
    if (ws.kind == ShapeKind::Box) {
        for (int i = 0; i < 3; ++i) key.words[1 + i] = std::bit_cast<uint32_t>(h[i]);
    } else {
        key.words[1] = std::bit_cast<uint32_t>(r);
        if (ws.kind == ShapeKind::Capsule) key.words[2] = std::bit_cast<uint32_t>(ws.half_segment);
    }
    std::weak_ptr<btCollisionShape>& slot = shape_cache_[key];
    if (auto shape = slot.lock()) return shape;
    std::shared_ptr<btCollisionShape> shape;
    switch (ws.kind) {
        case ShapeKind::Box:
            shape.reset(new btBoxShape(bt(h)));
            break;
        case ShapeKind::Sphere:
            shape.reset(new btSphereShape(r));
            break;
        case ShapeKind::Capsule:
        case ShapeKind::Mesh:
            if (ws.axis == 0)
                shape.reset(new btCapsuleShapeX(r, 2.0f * ws.half_segment));
            else if (ws.axis == 2)
                shape.reset(new btCapsuleShapeZ(r, 2.0f * ws.half_segment));
            else
                shape.reset(new btCapsuleShape(r, 2.0f * ws.half_segment));
            break;
    }
    slot = shape;
    // Now and then, forget sizes nothing uses any more.
    if (++shapes_made_ % 1024 == 0)
        std::erase_if(shape_cache_, [](const auto& kv) { return kv.second.expired(); });
    return shape;
}

bool PhysicsBackend::build_shape(ColliderEntry& e, const WorldShape& ws, bool convex_only) {
    e.shape.reset();
    e.mesh_array.reset();
    e.mesh_vertices.clear();
    e.mesh_indices.clear();
    e.fields = e.collider->shape_fields();
    e.built = ws;
    for (float v : e.fields.values)
        if (!std::isfinite(v)) {
            log_error(e.collider->type_name(), " on '", path_of(e.data),
                      "': a centre or size is not a number; 0 is used");
            break;
        }
    if (ws.kind != ShapeKind::Mesh) {
        e.shape = shared_shape(ws);
        return true;
    }
    // A triangle mesh: object-space vertices scaled, triangles that name missing vertices (or
    // hold non-numbers) left out with one error line.
    const auto& verts = *ws.vertices;
    const auto& idx = *ws.indices;
    const int nv = static_cast<int>(verts.size());
    const std::string where = std::string("MeshCollider on '") + path_of(e.data) + "'";
    if (idx.size() % 3 != 0)
        log_error(where, ": ", idx.size(),
                  " indices are not whole triangles (three each); the last ", idx.size() % 3,
                  " are left out");
    int bad = 0;
    std::vector<int> used;
    used.reserve(idx.size());
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        bool ok = true;
        for (int k = 0; k < 3; ++k) {
            const int i = idx[t + k];
            ok = ok && i >= 0 && i < nv && finite(verts[i]);
        }
        if (!ok) {
            ++bad;
            continue;
        }
        used.insert(used.end(), {idx[t], idx[t + 1], idx[t + 2]});
    }
    if (bad)
        log_error(where, ": ", bad, " triangles name vertices that do not exist (there are ", nv,
                  ") or are not numbers; they are left out");
    if (used.empty()) {
        log_error(where, ": no usable triangles; the collider takes no part in physics");
        return false;
    }
    const auto* mesh = dynamic_cast<const MeshCollider*>(e.collider);
    const bool hull = convex_only || (mesh && mesh->convex);
    if (convex_only && mesh && !mesh->convex)
        log_warning(where,
                    ": a dynamic body cannot collide as a triangle surface; its convex hull "
                    "is used (set convex, or make the body kinematic)");
    if (hull) {
        std::shared_ptr<btConvexHullShape> shape(new btConvexHullShape());
        for (int i : used) shape->addPoint(bt(verts[i] * ws.scale), false);
        shape->recalcLocalAabb();
        shape->setMargin(0.01f);
        e.shape = std::move(shape);
        return true;
    }
    e.mesh_vertices.reserve(verts.size() * 3);
    for (const Vec3& v : verts) {
        const Vec3 s = finite(v) ? v * ws.scale : Vec3(0.0f);
        e.mesh_vertices.insert(e.mesh_vertices.end(), {s.x, s.y, s.z});
    }
    e.mesh_indices = std::move(used);
    e.mesh_array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(e.mesh_indices.size() / 3), e.mesh_indices.data(), 3 * sizeof(int), nv,
        e.mesh_vertices.data(), 3 * sizeof(btScalar));
    e.shape.reset(new btBvhTriangleMeshShape(e.mesh_array.get(), true, true));
    return true;
}

void PhysicsBackend::rebuild_body(Unit& u) {
    u.shape_dirty = false;
    btRigidBody* body = u.rigid();
    remove_from_world(u);
    std::sort(u.colliders.begin(), u.colliders.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->order < b->order; });
    const btTransform pose = object_pose(u.data);
    const btTransform inv = pose.inverse();
    const bool convex_only = !u.fields.kinematic;
    u.children.clear();
    for (ColliderEntry* e : u.colliders) {
        const WorldShape ws = e->collider->world_shape();
        e->child = -1;
        e->pose_version = e->data->pose_version;
        if (!build_shape(*e, ws, convex_only)) continue;
        e->frame = inv * btTransform(bt(ws.rotation), bt(ws.centre));
        u.children.push_back(e);
    }
    u.compound.reset();
    btCollisionShape* shape = &empty_shape_;
    if (u.children.size() == 1 && u.children[0]->data == u.data) {
        shape = u.children[0]->shape.get();
        u.offset = u.children[0]->frame;
    } else if (!u.children.empty()) {
        // Several colliders (or one on a child object): a compound about their mean centre, so
        // a child's own move only changes its entry.
        btVector3 com(0.0f, 0.0f, 0.0f);
        for (ColliderEntry* e : u.children) com += e->frame.getOrigin();
        com /= static_cast<btScalar>(u.children.size());
        u.offset = btTransform(btQuaternion::getIdentity(), com);
        u.compound = std::make_unique<btCompoundShape>(u.children.size() > 8);
        const btTransform oi = u.offset.inverse();
        for (size_t i = 0; i < u.children.size(); ++i) {
            u.compound->addChildShape(oi * u.children[i]->frame, u.children[i]->shape.get());
            u.children[i]->child = static_cast<int>(i);
        }
        shape = u.compound.get();
    } else {
        u.offset = btTransform::getIdentity();
    }
    u.offset_inverse = u.offset.inverse();
    body->setCollisionShape(shape);

    int flags = body->getCollisionFlags();
    if (u.fields.kinematic) {
        body->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        // setMassProps(0) marks the body static; a kinematic body must not be.
        flags = (body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setCollisionFlags(flags);
        body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        const float m = u.fields.mass;
        btVector3 inertia(0.4f * m, 0.4f * m, 0.4f * m);  // a unit sphere, for a body without shape
        if (shape != &empty_shape_) shape->calculateLocalInertia(m, inertia);
        body->setMassProps(m, inertia);
        body->setCollisionFlags(body->getCollisionFlags() &
                                ~btCollisionObject::CF_KINEMATIC_OBJECT);
        if (body->getActivationState() == DISABLE_DEACTIVATION)
            body->forceActivationState(ACTIVE_TAG);
    }
    body->updateInertiaTensor();
    const btTransform xf = pose * u.offset;
    body->setCenterOfMassTransform(xf);
    body->setInterpolationWorldTransform(xf);
    u.motion->xf = xf;
    if (u.fields.continuous && shape != &empty_shape_) {
        btVector3 c;
        btScalar r;
        shape->getBoundingSphere(c, r);
        body->setCcdMotionThreshold(r * 0.5f);
        body->setCcdSweptSphereRadius(r * 0.4f);
    } else {
        body->setCcdMotionThreshold(0.0f);
    }
    mark_seen(u);
    add_to_world(u);
    body->activate(true);
}

void PhysicsBackend::add_to_world(Unit& u) {
    if (u.in_world || !u.object->getCollisionShape()) return;
    btCollisionObject* co = u.object.get();
    int group = kStaticGroup;
    if (u.kind == UnitKind::Satellite || u.kind == UnitKind::Controller) group = kMovingGroup;
    if (u.kind == UnitKind::Body) group = u.fields.kinematic ? kKinematicGroup : kDynamicGroup;
    if (u.has_trigger) group |= kTriggerBit;
    refresh_tags(u);
    const int layers = static_cast<int>(u.layer_bits);
    if (u.kind == UnitKind::Body)
        world_->addRigidBody(u.rigid(), group, layers);
    else
        world_->addCollisionObject(co, group, layers);
    u.in_world = true;
    touch(u);
}

void PhysicsBackend::refresh_tags(Unit& u) {
    uint32_t bits = 0;
    bool listeners = false;
    bool relayered = false;
    for (ColliderEntry* e : u.children) {
        const int layer = e->data->layer & 31;
        bits |= 1u << layer;
        listeners = has_listeners(*e) || listeners;
        relayered = relayered || (e->slot.layer >= 0 && e->slot.layer != layer);
    }
    if (relayered) touch(u);
    if (bits != u.layer_bits) {
        u.layer_bits = bits;
        if (btBroadphaseProxy* p = u.object->getBroadphaseHandle())
            p->m_collisionFilterMask = static_cast<int>(bits);
        if (u.hot) {
            remove_hot(u);
            add_hot(u);
        }
    }
    // Read by the contact pass first, so pairs nobody listens to cost one look.
    u.object->setUserIndex(listeners ? 1 : 0);
}

void PhysicsBackend::remove_from_world(Unit& u) {
    for (ColliderEntry* e : u.children) unindex(*e);
    if (!u.in_world) return;
    if (u.kind == UnitKind::Body)
        world_->removeRigidBody(u.rigid());
    else
        world_->removeCollisionObject(u.object.get());
    u.in_world = false;
}

// ---------------------------------------------------------------------------------------------
// Keeping Bullet in step with the objects.

btTransform PhysicsBackend::object_pose(const ObjectData* d) const {
    const glm::mat4& m = d->matrix();
    return btTransform(bt(d->rotation()), btVector3(m[3][0], m[3][1], m[3][2]));
}

void PhysicsBackend::mark_hot(Unit& u) {
    if (u.kind == UnitKind::Body || u.kind == UnitKind::Controller) return;  // movers_ already
    u.hot_until = std::max(u.hot_until, step_count_ + kHotSteps);
    if (!u.hot) add_hot(u);
}

void PhysicsBackend::add_hot(Unit& u) {
    // Hot units hold one collider, so one layer (or none while they have no shape).
    u.hot = true;
    u.hot_layer = u.layer_bits ? std::countr_zero(u.layer_bits) : 32;
    std::vector<Unit*>& list = hot_[u.hot_layer];
    u.hot_index = list.size();
    list.push_back(&u);
}

void PhysicsBackend::remove_hot(Unit& u) {
    std::vector<Unit*>& list = hot_[u.hot_layer];
    const size_t i = u.hot_index;
    if (i + 1 != list.size()) {
        list[i] = list.back();
        list[i]->hot_index = i;
    }
    list.pop_back();
    u.hot = false;
}

void PhysicsBackend::sync(SyncLevel level, uint32_t mask) {
    flush_pending();
    if (level == SyncLevel::Hot && full_sync_due_) level = SyncLevel::Poses;
    std::vector<ColliderEntry*>& reattach = reattach_;
    reattach.clear();
    if (level == SyncLevel::Hot) {
        // What a query depends on: where things are, and their layers.
        auto moved_or_relayered = [this](const Unit& u) {
            const Watch& w = watch_[u.index];
            return w.data->pose_version != w.seen || w.data->layer != w.layer;
        };
        for (size_t i = 0; i < movers_.size(); ++i)
            if (moved_or_relayered(*movers_[i])) update(*movers_[i], reattach);
        // Recently moved colliders on other layers cannot answer this query: they wait for a
        // query on their layer, or the next step. Gathered first: an update may move a unit
        // to another layer's list.
        hot_changed_.clear();
        for (uint32_t bits = mask; bits; bits &= bits - 1)
            for (Unit* u : hot_[std::countr_zero(bits)])
                if (moved_or_relayered(*u)) hot_changed_.push_back(u);
        for (Unit* u : hot_changed_) update(*u, reattach);
    } else {
        full_sync_due_ = false;
        // One pass over a compact array: what moved, what got new components or a new layer.
        changed_.clear();
        if (level == SyncLevel::Step) {
            // Poses, and new components (someone may now listen to contacts). Layers only
            // matter to queries, which read them at the first query after the step.
            for (size_t i = 0; i < watch_.size(); ++i) {
                const Watch& w = watch_[i];
                if (w.data->pose_version != w.seen || w.data->components.size() != w.components)
                    changed_.push_back(units_[i].get());
            }
        } else {
            for (size_t i = 0; i < watch_.size(); ++i) {
                const Watch& w = watch_[i];
                if (w.data->pose_version != w.seen || w.data->layer != w.layer)
                    changed_.push_back(units_[i].get());
            }
        }
        for (Unit* u : changed_) update(*u, reattach);
        if (level == SyncLevel::Everything) {
            for (size_t i = 0; i < units_.size(); ++i) update(*units_[i], reattach);
        } else if (level == SyncLevel::Step) {
            // Static colliders that have rested long enough go cold.
            for (std::vector<Unit*>& list : hot_)
                for (size_t i = list.size(); i-- > 0;)
                    if (list[i]->hot_until < step_count_) remove_hot(*list[i]);
            // Collider fields (sizes, centre, is_trigger) a slice per step.
            const size_t n = units_.size();
            const size_t slice = std::min(n, std::max<size_t>(256, n / kFieldCheckSteps + 1));
            for (size_t k = 0; k < slice; ++k) {
                if (field_cursor_ >= units_.size()) field_cursor_ = 0;
                update(*units_[field_cursor_++], reattach);
            }
        }
    }
    if (reattach.empty()) return;
    // A collider that became (or stopped being) a trigger changes the unit it lives in.
    const std::vector<ColliderEntry*> again = reattach;
    for (ColliderEntry* e : again) {
        if (!e->unit) continue;
        detach(*e, true);
        e->pending = true;
        pending_colliders_.push_back(e->collider);
    }
    flush_pending();
}

bool PhysicsBackend::changed(const Unit& u) const {
    const Watch& w = watch_[u.index];
    return w.data->pose_version != w.seen || w.data->layer != w.layer ||
           w.data->components.size() != w.components;
}

void PhysicsBackend::mark_seen(Unit& u) {
    Watch& w = watch_[u.index];
    w.seen = w.data->pose_version;
}

void PhysicsBackend::update(Unit& u, std::vector<ColliderEntry*>& reattach) {
    if (u.kind == UnitKind::Body) apply_body_fields(u);
    Watch& w = watch_[u.index];
    w.layer = w.data->layer;
    w.components = w.data->components.size();
    refresh_tags(u);
    for (Unit* sat : u.satellites) refresh_tags(*sat);  // they hear through the body's object too
    bool rebuild = false;
    for (ColliderEntry* e : u.colliders) {
        if (e->collider->is_trigger != e->trigger) {
            if (u.kind == UnitKind::Static || u.kind == UnitKind::Controller) {
                e->trigger = e->collider->is_trigger;
                set_trigger_flags(u);
                if (u.in_world) world_->refreshBroadphaseProxy(u.object.get());
            } else {
                reattach.push_back(e);
                return;
            }
            continue;
        }
        const ShapeFields f = e->collider->shape_fields();
        if (std::memcmp(&f, &e->fields, sizeof f) != 0) rebuild = true;
    }
    const bool moved = w.data->pose_version != w.seen;
    if (moved) {
        mark_hot(u);
        if (!rebuild)
            for (ColliderEntry* e : u.colliders)
                if (!same_sizes(e->collider->world_shape(), e->built)) rebuild = true;
    }
    if (u.kind == UnitKind::Body) {
        // A collider on a child object that moved relative to the body (animation, code).
        if (u.compound && !rebuild)
            for (ColliderEntry* e : u.children)
                if (e->data != u.data && e->data->pose_version != e->pose_version) {
                    const WorldShape ws = e->collider->world_shape();
                    e->frame =
                        object_pose(u.data).inverse() * btTransform(bt(ws.rotation), bt(ws.centre));
                    u.compound->updateChildTransform(e->child, u.offset_inverse * e->frame);
                    e->pose_version = e->data->pose_version;
                    touch(u);
                }
        if (rebuild || u.shape_dirty) return rebuild_body(u);
        if (moved) place(u);
        return;
    }
    if (rebuild) {
        ColliderEntry& e = *u.colliders.front();
        remove_from_world(u);
        u.children.clear();
        if (build_shape(e, e.collider->world_shape(), false)) {
            u.object->setCollisionShape(e.shape.get());
            u.children = {&e};
        } else {
            u.object->setCollisionShape(nullptr);
        }
        place_single(u);
        add_to_world(u);
        return;
    }
    if (moved) place_single(u);
}

void PhysicsBackend::place_single(Unit& u) {
    const ColliderEntry& e = *u.colliders.front();
    const WorldShape ws = e.collider->world_shape();
    mark_seen(u);
    if (!finite(ws.centre)) {
        log_error(e.collider->type_name(), " on '", path_of(u.data),
                  "': the object's position is not a number; the collider stays where it was");
        return;
    }
    const btTransform xf(bt(ws.rotation), bt(ws.centre));
    const btVector3 was = u.object->getWorldTransform().getOrigin();
    u.object->setWorldTransform(xf);
    u.object->setInterpolationWorldTransform(xf);
    if (u.in_world) {
        world_->updateSingleAabb(u.object.get());
        forget_contacts_after_jump(u, was);
        touch(u);
    }
}

void PhysicsBackend::forget_contacts_after_jump(Unit& u, const btVector3& was) {
    // Bullet keeps a contact point that a teleport carried straight through the other shape
    // (it only drops points that separate or slide): a pair would go on "touching", and a
    // dynamic body would be shoved out of a penetration that is not there. After a jump that
    // is large for the object, its pairs start afresh. Small moves keep their warm start.
    btBroadphaseProxy* p = u.object->getBroadphaseHandle();
    if (!p) return;
    const btScalar size = (p->m_aabbMax - p->m_aabbMin).length() * 0.5f;
    const btScalar jump = (u.object->getWorldTransform().getOrigin() - was).length();
    if (jump > std::max<btScalar>(0.05f, 0.25f * size))
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(p, dispatcher_.get());
}

void PhysicsBackend::place(Unit& u) {
    if (u.kind != UnitKind::Body) return place_single(u);
    mark_seen(u);
    const btTransform xf = object_pose(u.data) * u.offset;
    if (!finite(gl(xf.getOrigin()))) {
        log_error("Rigidbody on '", path_of(u.data),
                  "': the object's position is not a number; the body stays where it was");
        return;
    }
    btRigidBody* body = u.rigid();
    const btVector3 was = body->getWorldTransform().getOrigin();
    u.motion->xf = xf;
    if (u.fields.kinematic) {
        // The interpolation pose stays the last step's, so Bullet derives the kinematic
        // velocity that pushes dynamic bodies along.
        body->setWorldTransform(xf);
    } else {
        body->setCenterOfMassTransform(xf);
        body->activate(true);
    }
    if (u.in_world) {
        world_->updateSingleAabb(body);
        forget_contacts_after_jump(u, was);
        touch(u);
    }
    for (Unit* s : u.satellites) place_single(*s);
}

void PhysicsBackend::apply_damping(Unit& u) {
    // Drag takes drag × dt of the velocity each step; Bullet scales by (1 − d)^dt.
    const float dt = dt_s_ > 0.0f ? dt_s_ : 0.02f;
    auto bullet_damping = [dt](float drag) {
        const float keep = std::max(0.0f, 1.0f - drag * dt);
        return keep <= 0.0f ? 1.0f : 1.0f - std::pow(keep, 1.0f / dt);
    };
    u.rigid()->setDamping(bullet_damping(u.fields.drag), bullet_damping(u.fields.angular_drag));
    u.damping_dt = dt;
}

void PhysicsBackend::apply_body_fields(Unit& u) {
    const Rigidbody& rb = *u.rb;
    BodyFields f;
    f.mass = rb.mass;
    f.drag = rb.drag;
    f.angular_drag = rb.angular_drag;
    f.constraints = static_cast<int>(rb.constraints);
    f.use_gravity = rb.use_gravity;
    f.kinematic = rb.is_kinematic;
    f.continuous = rb.continuous;
    // The raw values decide whether anything changed, so a bad value is logged once.
    if (u.fields_set && f.same(u.raw_fields) && u.damping_dt == dt_s_) return;
    const bool first = !u.fields_set;
    const BodyFields old = u.fields;
    u.raw_fields = f;
    if (!(f.mass > 0.0f) || !std::isfinite(f.mass)) {
        log_error("Rigidbody on '", path_of(u.data), "': mass ", f.mass,
                  " must be a number above 0; 1 is used");
        f.mass = 1.0f;
    }
    for (float* d : {&f.drag, &f.angular_drag})
        if (!(*d >= 0.0f) || !std::isfinite(*d)) {
            log_error("Rigidbody on '", path_of(u.data), "': drag ", *d,
                      " must be a number of 0 or more; 0 is used");
            *d = 0.0f;
        }
    u.fields = f;
    u.fields_set = true;
    btRigidBody* body = u.rigid();
    if (!first && old.kinematic != f.kinematic) {
        body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
    if (first || old.kinematic != f.kinematic || old.mass != f.mass ||
        old.continuous != f.continuous) {
        if (flushing_ || first)
            mark_dirty(u);
        else
            rebuild_body(u);
    }
    int flags = body->getFlags();
    if (f.use_gravity) {
        body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(world_->getGravity());
    } else {
        body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    auto free_axis = [&](RigidbodyConstraints c) {
        return has_flag(static_cast<RigidbodyConstraints>(f.constraints), c) ? 0.0f : 1.0f;
    };
    body->setLinearFactor(btVector3(free_axis(RigidbodyConstraints::FreezePositionX),
                                    free_axis(RigidbodyConstraints::FreezePositionY),
                                    free_axis(RigidbodyConstraints::FreezePositionZ)));
    body->setAngularFactor(btVector3(free_axis(RigidbodyConstraints::FreezeRotationX),
                                     free_axis(RigidbodyConstraints::FreezeRotationY),
                                     free_axis(RigidbodyConstraints::FreezeRotationZ)));
    if (f.constraints) {
        // What is frozen stops at once, as the flags promise.
        body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
        body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
    }
    apply_damping(u);
    if (!f.kinematic) body->activate(true);
}

void PhysicsBackend::write_back() {
    if (moved_.empty()) return;
    // Parents before children, so a child's world pose is set against its parent's new one.
    bool nested = false;
    for (Unit* u : moved_)
        if (u->data->parent) nested = true;
    if (nested) {
        std::vector<std::pair<int, Unit*>> by_depth;
        by_depth.reserve(moved_.size());
        for (Unit* u : moved_) {
            int depth = 0;
            for (const ObjectData* d = u->data->parent; d; d = d->parent) ++depth;
            by_depth.emplace_back(depth, u);
        }
        std::stable_sort(by_depth.begin(), by_depth.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < by_depth.size(); ++i) moved_[i] = by_depth[i].second;
    }
    for (Unit* u : moved_) {
        const btTransform t = u->motion->xf * u->offset_inverse;
        const Vec3 p = gl(t.getOrigin());
        const Quat q = glm::normalize(gl(t.getRotation()));
        ObjectData* d = u->data;
        if (!d->parent) {
            d->local_position = p;
            d->local_rotation = q;
            d->mark_pose_dirty();
        } else {
            SceneObject(d->id).set_position_and_rotation(p, q);
        }
    }
    // Only now: a parent's write-back moves its children's poses too.
    for (Unit* u : moved_) {
        mark_seen(*u);
        for (ColliderEntry* e : u->children) e->pose_version = e->data->pose_version;
        for (Unit* s : u->satellites) place_single(*s);
    }
    moved_.clear();
}

void PhysicsBackend::step(float dt_s) {
    assert(!delivering_ && "a contact hook cannot step the physics");
    sync(SyncLevel::Step);
    if (!(dt_s > 0.0f)) return;
    if (dt_s != dt_s_) {
        dt_s_ = dt_s;
        for (auto& u : units_)
            if (u->kind == UnitKind::Body) apply_damping(*u);
    }
    // Bodies that are awake (kinematic ones always are): their fields every step, as game code
    // flips them (kinematic, gravity...). A sleeping body's are read on the rolling slice, at
    // its own calls, or when its object moves. Gathered first: applying may re-add a body.
    awake_.clear();
    const btAlignedObjectArray<btRigidBody*>& bodies = world_->getNonStaticRigidBodies();
    for (int i = 0; i < bodies.size(); ++i)
        if (bodies[i]->isActive())
            awake_.push_back(static_cast<Unit*>(bodies[i]->getUserPointer()));
    for (Unit* u : awake_) apply_body_fields(*u);
    // Contacts report the velocities bodies came in with, not what the solver left them.
    for (Unit* u : awake_) u->pre_velocity = u->rigid()->getLinearVelocity();
    moved_.clear();
    world_->stepSimulation(dt_s, 0, dt_s);
    ++step_count_;
    // What Bullet moved: bodies awake as the step began, and any it woke on the way.
    for (Unit* u : awake_) touch(*u);
    for (Unit* u : moved_) touch(*u);
    write_back();
    collect_contacts();
    full_sync_due_ = true;
    deliver_contacts();
}

void PhysicsBackend::set_gravity(const Vec3& g) {
    if (!finite(g)) {
        log_error("physics: gravity must be numbers; kept ", gravity().x, ", ", gravity().y, ", ",
                  gravity().z);
        return;
    }
    world_->setGravity(bt(g));
    for (auto& u : units_)
        if (u->kind == UnitKind::Body) {
            if (u->fields.use_gravity) u->rigid()->setGravity(bt(g));
            if (!u->fields.kinematic) u->rigid()->activate(true);
        }
}

// ---------------------------------------------------------------------------------------------
// Bodies.

Unit* PhysicsBackend::ready(Rigidbody& rb) {
    flush_pending();
    Unit* u = rb.unit_;
    if (!u) return nullptr;
    apply_body_fields(*u);
    if (u->shape_dirty) rebuild_body(*u);
    if (changed(*u)) {
        std::vector<ColliderEntry*> none;
        update(*u, none);
    }
    return u;
}

btRigidBody* PhysicsBackend::pushable(Unit& u, bool numbers, const char* what) {
    if (u.fields.kinematic) return nullptr;
    if (!numbers) {
        log_warning("Rigidbody on '", path_of(u.data), "': ", what,
                    " that is not a number; ignored");
        return nullptr;
    }
    btRigidBody* b = u.rigid();
    b->activate(true);
    return b;
}

void PhysicsBackend::add_force(Unit& u, const Vec3& force, ForceMode mode) {
    btRigidBody* b = pushable(u, finite(force), "a force");
    if (!b) return;
    const btVector3 f = bt(force);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(f * u.fields.mass);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
            break;
    }
}

void PhysicsBackend::add_torque(Unit& u, const Vec3& torque, ForceMode mode) {
    btRigidBody* b = pushable(u, finite(torque), "a torque");
    if (!b) return;
    const btVector3 t = bt(torque);
    // Modes that ignore mass work through the inertia: torque = I × angular acceleration.
    const btMatrix3x3& inv_i = b->getInvInertiaTensorWorld();
    auto through_inertia = [&](const btVector3& w) {
        const btScalar det = inv_i.determinant();
        return std::fabs(det) > 1e-12f ? inv_i.inverse() * w : btVector3(0.0f, 0.0f, 0.0f);
    };
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            b->applyTorque(through_inertia(t));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
            break;
    }
}

void PhysicsBackend::add_force_at(Unit& u, const Vec3& force, const Vec3& point, ForceMode mode) {
    btRigidBody* b = pushable(u, finite(force) && finite(point), "a force or point");
    if (!b) return;
    const btVector3 rel = bt(point) - b->getCenterOfMassPosition();
    const btVector3 f = bt(force);
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(f * u.fields.mass, rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(f * u.fields.mass, rel);
            break;
    }
}

void PhysicsBackend::set_velocity(Unit& u, const Vec3& v) {
    if (btRigidBody* b = pushable(u, finite(v), "a velocity"))
        b->setLinearVelocity(bt(v) * b->getLinearFactor());
}

}  // namespace platform::physics_detail

// Character controller movement: convex sweeps of the capsule through the world. Lift by the
// step offset, slide horizontally along what is hit, then settle down onto the ground (or up
// against a ceiling), always keeping skin_width away from surfaces.
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsBackend.h"

namespace platform::physics_detail {

namespace {

/// What a controller is blocked by: solid colliders that are not itself and not ignored.
bool blocks(const PhysicsBackend& backend, const Unit& self, const btBroadphaseProxy* p) {
    const Unit* u = unit_of(p);
    if (!u || u == &self || u->children.empty()) return false;
    if (u->kind == UnitKind::Satellite || u->has_trigger) return false;
    return !backend.units_ignored(self, *u);
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const PhysicsBackend& b, const Unit& s, const btVector3& from,
                  const btVector3& to)
        : ClosestConvexResultCallback(from, to),
          backend(b),
          self(s),
          dir((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* p) const override { return blocks(backend, self, p); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normal_in_world) override {
        const btVector3 n =
            normal_in_world
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface we are moving away from (or along) is not in the way.
        if (n.dot(dir) > -1e-4f) return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
    }
    const PhysicsBackend& backend;
    const Unit& self;
    btVector3 dir;
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const PhysicsBackend& b, const Unit& s) : backend(b), self(s) {}
    bool needsCollision(btBroadphaseProxy* p) const override { return blocks(backend, self, p); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const btScalar d = cp.getDistance();
        if (d >= -depth) return 0.0f;
        // Bullet's normal points from body 1 towards body 0; we want it towards us.
        const bool we_are_0 = w0->getCollisionObject() == self.object.get();
        normal = we_are_0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        depth = -d;
        return 0.0f;
    }
    const PhysicsBackend& backend;
    const Unit& self;
    btScalar depth = 0.0f;
    btVector3 normal{0.0f, 1.0f, 0.0f};
};

}  // namespace

bool PhysicsBackend::sweep(Unit& u, const btConvexShape& shape, const btVector3& from,
                           const btVector3& to, btScalar& fraction, btVector3& normal) {
    if ((to - from).length2() < 1e-12f) return false;
    SweepCallback cb(*this, u, from, to);
    world_->convexSweepTest(&shape, btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), to), cb, 0.0f);
    if (!cb.hasHit()) return false;
    fraction = cb.m_closestHitFraction;
    normal = cb.m_hitNormalWorld.length2() > 0.0f ? cb.m_hitNormalWorld.normalized()
                                                  : (from - to).normalized();
    return true;
}

void PhysicsBackend::recover_from_penetration(Unit& u, btVector3& pos) {
    btCollisionObject* co = u.object.get();
    for (int i = 0; i < 4; ++i) {
        co->setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
        PenetrationCallback cb(*this, u);
        world_->contactTest(co, cb);
        if (cb.depth <= 1e-4f) break;
        pos += cb.normal * cb.depth;
    }
}

CollisionFlags PhysicsBackend::move_controller(CharacterController& cc, const Vec3& motion) {
    flush_pending();
    ColliderEntry* e = cc.entry_;
    Unit* u = e ? e->unit : nullptr;
    cc.flags_ = CollisionFlags::None;
    cc.velocity_ = Vec3(0.0f);
    if (!finite(motion)) {
        log_warning("CharacterController on '", cc.object().path(),
                    "': a move that is not a number; ignored");
        return cc.flags_;
    }
    if (!u || u->kind != UnitKind::Controller) return cc.flags_;
    // Start from where the object stands now (code may have moved it, or resized the capsule).
    std::vector<ColliderEntry*> none;
    update(*u, none);
    if (!e->shape) {
        cc.object().translate(motion);
        return cc.flags_;
    }
    const auto& shape = *static_cast<const btConvexShape*>(e->shape.get());
    const WorldShape ws = cc.world_shape();
    const btVector3 offset = bt(ws.centre - cc.object().position());
    const btVector3 start = bt(ws.centre);
    const btVector3 up(0.0f, 1.0f, 0.0f);
    const btScalar skin = std::max(std::isfinite(cc.skin_width) ? cc.skin_width : 0.0f, 0.001f);
    const btScalar slope =
        std::clamp(std::isfinite(cc.slope_limit) ? cc.slope_limit : 45.0f, 0.0f, 90.0f);
    const btScalar walkable = std::cos(glm::radians(slope)) - 1e-4f;
    btVector3 pos = start;
    recover_from_penetration(*u, pos);

    CollisionFlags flags = CollisionFlags::None;
    bool grounded = false;
    btScalar frac = 0.0f;
    btVector3 n;
    const btScalar vertical = motion.y;
    btVector3 horizontal(motion.x, 0.0f, motion.z);

    // 1. Lift by the step offset, so a low ledge is walked onto rather than into.
    btScalar lifted = 0.0f;
    const btScalar step = std::isfinite(cc.step_offset) ? std::max(cc.step_offset, 0.0f) : 0.0f;
    if (cc.grounded_ && step > 0.0f && horizontal.length2() > 1e-12f) {
        lifted = step;
        if (sweep(*u, shape, pos, pos + up * (step + skin), frac, n))
            lifted = std::max<btScalar>(0.0f, frac * (step + skin) - skin);
        pos += up * lifted;
    }

    // 2. Slide horizontally along whatever is in the way.
    btVector3 remaining = horizontal;
    for (int i = 0; i < 4 && remaining.length2() > 1e-12f; ++i) {
        const btScalar len = remaining.length();
        const btVector3 dir = remaining / len;
        if (!sweep(*u, shape, pos, pos + dir * (len + skin), frac, n)) {
            pos += remaining;
            break;
        }
        const btScalar travel = std::max<btScalar>(0.0f, frac * (len + skin) - skin);
        pos += dir * travel;
        btVector3 rest = dir * (len - travel);
        if (n.y() < walkable) {
            flags = flags | CollisionFlags::Sides;
            // Slide along a wall, never up it.
            n.setY(0.0f);
            if (n.length2() > 1e-12f) n.normalize();
        }
        rest -= n * rest.dot(n);
        remaining = rest;
    }

    // 3. Settle: down by gravity's share (and what the lift took), or up.
    const btScalar down = vertical - lifted;
    if (down <= 0.0f) {
        // Reach a skin further than asked, so standing still still finds the ground.
        const btScalar probe = -down + skin;
        if (sweep(*u, shape, pos, pos - up * probe, frac, n)) {
            pos -= up * std::max<btScalar>(0.0f, frac * probe - skin);
            if (n.y() >= walkable) {
                grounded = true;
                flags = flags | CollisionFlags::Below;
            } else {
                flags = flags | CollisionFlags::Sides;
            }
        } else {
            pos -= up * -down;
        }
    } else {
        const btScalar probe = down + skin;
        if (sweep(*u, shape, pos, pos + up * probe, frac, n)) {
            pos += up * std::max<btScalar>(0.0f, frac * probe - skin);
            flags = flags | CollisionFlags::Above;
        } else {
            pos += up * down;
        }
    }

    cc.object().set_position(gl(pos - offset));
    place_single(*u);
    cc.grounded_ = grounded;
    cc.flags_ = flags;
    const float dt = owner_.clock().delta_time();
    cc.velocity_ = dt > 0.0f ? gl(pos - start) / dt : Vec3(0.0f);
    return flags;
}

}  // namespace platform::physics_detail

// Contacts: after each step the touching pairs are read from Bullet's manifolds, compared with
// the previous step's and handed out as enter / stay / exit hooks. Nothing is delivered while
// Bullet iterates: the pairs are gathered first, the hooks run from that list afterwards.
#include <algorithm>

#include "platform/physics/PhysicsBackend.h"

namespace platform::physics_detail {

namespace {

// Points farther apart than this are near, not touching (Bullet keeps points a little beyond
// contact so resting contacts do not flicker).
constexpr btScalar kTouchDistance = 0.01f;

enum EventKind : uint8_t { kEnter = 0, kStay = 1, kExit = 2 };

using Hook = void (Behaviour::*)(const Contact&);
constexpr Hook kHooks[2][3] = {
    {&Behaviour::on_collision_enter, &Behaviour::on_collision_stay, &Behaviour::on_collision_exit},
    {&Behaviour::on_trigger_enter, &Behaviour::on_trigger_stay, &Behaviour::on_trigger_exit},
};

Vec3 unit_velocity(const Unit& u) {
    if (u.kind == UnitKind::Body) return gl(u.pre_velocity);
    if (u.kind == UnitKind::Controller && u.cc) return u.cc->velocity();
    if (u.kind == UnitKind::Satellite && u.body) return gl(u.body->pre_velocity);
    return Vec3(0.0f);
}

bool is_physics_component(const Component* c) {
    return dynamic_cast<const Collider*>(c) || dynamic_cast<const Rigidbody*>(c);
}

/// Calls the hook on every behaviour of the object, stopping as soon as the object is gone or
/// hidden (an earlier hook may do either). Behaviours hear contacts even while disabled, so a
/// contact can switch one on, as in common engines.
void call_hooks(SceneObject target, Hook hook, Contact& ct, const Handle<Collider>& other,
                const Handle<Rigidbody>& other_body) {
    for (size_t i = 0;; ++i) {
        ObjectData* d = target.data();
        if (!d || !d->active_in_hierarchy || i >= d->components.size()) return;
        auto* b = dynamic_cast<Behaviour*>(d->components[i]);
        if (!b || !b->created() || is_physics_component(b)) continue;
        // Re-read: an earlier hook may have destroyed the other side outright.
        ct.other_collider = other.get();
        ct.other_body = other_body.get();
        (b->*hook)(ct);
    }
}

}  // namespace

ColliderEntry* PhysicsBackend::entry_at(const btCollisionObject* co, int child_index) const {
    const auto* u = static_cast<const Unit*>(co->getUserPointer());
    if (!u || u->children.empty()) return nullptr;
    if (!u->compound) return u->children.front();
    if (child_index < 0 || child_index >= static_cast<int>(u->children.size())) return nullptr;
    return u->children[child_index];
}

bool PhysicsBackend::has_listeners(ColliderEntry& e) const {
    const ObjectData* d = e.data;
    const Unit* body = e.unit ? e.unit->owner_body() : nullptr;
    const ObjectData* bd = body && body->data != d ? body->data : nullptr;
    // Components are only ever added, so the counts tell when to look again.
    const size_t seen = d->components.size() | (bd ? bd->components.size() << 20 : 0);
    if (seen == e.listeners_seen) return e.listeners;
    e.listeners_seen = seen;
    e.listeners = false;
    for (const ObjectData* o : {d, bd}) {
        if (!o) continue;
        for (const Component* c : o->components)
            if (dynamic_cast<const Behaviour*>(c) && !is_physics_component(c)) e.listeners = true;
    }
    return e.listeners;
}

void PhysicsBackend::collect_contacts() {
    new_pairs_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!o0->getUserIndex() && !o1->getUserIndex()) continue;  // nobody listens
        const auto* u0 = static_cast<const Unit*>(o0->getUserPointer());
        const auto* u1 = static_cast<const Unit*>(o1->getUserPointer());
        if (!u0 || !u1) continue;
        // Bullet drops a pair whose boxes parted a few steps late; its old points mean nothing.
        const btBroadphaseProxy* p0 = o0->getBroadphaseHandle();
        const btBroadphaseProxy* p1 = o1->getBroadphaseHandle();
        if (!p0 || !p1 ||
            !TestAabbAgainstAabb2(p0->m_aabbMin, p0->m_aabbMax, p1->m_aabbMin, p1->m_aabbMax))
            continue;
        // Without compounds a manifold is one pair of colliders: its first touching point will do.
        const bool one_pair = !u0->compound && !u1->compound;
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            if (p.getDistance() > kTouchDistance) continue;
            ColliderEntry* e0 = entry_at(o0, p.m_index0);
            ColliderEntry* e1 = entry_at(o1, p.m_index1);
            if (!e0 || !e1 || e0 == e1) continue;
            if (!e0->listeners && !e1->listeners) {
                if (one_pair) break;
                continue;
            }
            const bool swap = e1->reg < e0->reg;
            ColliderEntry* a = swap ? e1 : e0;
            ColliderEntry* b = swap ? e0 : e1;
            PairRecord& r = new_pairs_.emplace_back();
            r.key = (static_cast<uint64_t>(a->reg) << 32) | b->reg;
            r.collider[0] = a->collider;
            r.collider[1] = b->collider;
            r.object[0] = SceneObject(a->data->id);
            r.object[1] = SceneObject(b->data->id);
            r.trigger = a->trigger || b->trigger;
            r.point = gl((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 towards body 0.
            const Vec3 n = gl(p.m_normalWorldOnB);
            r.normal = swap ? -n : n;
            r.velocity_1_0 = unit_velocity(*b->unit) - unit_velocity(*a->unit);
            if (one_pair) break;
        }
    }
    std::stable_sort(new_pairs_.begin(), new_pairs_.end(),
                     [](const PairRecord& a, const PairRecord& b) { return a.key < b.key; });
    new_pairs_.erase(
        std::unique(new_pairs_.begin(), new_pairs_.end(),
                    [](const PairRecord& a, const PairRecord& b) { return a.key == b.key; }),
        new_pairs_.end());

    // Merge with the last step's pairs, both sorted by key.
    events_.clear();
    ended_.clear();
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < new_pairs_.size()) {
        if (j == new_pairs_.size() || (i < pairs_.size() && pairs_[i].key < new_pairs_[j].key)) {
            events_.push_back({kExit, static_cast<uint32_t>(ended_.size())});
            ended_.push_back(pairs_[i++]);
        } else if (i == pairs_.size() || new_pairs_[j].key < pairs_[i].key) {
            events_.push_back({kEnter, static_cast<uint32_t>(j++)});
        } else {
            new_pairs_[j].told[0] = pairs_[i].told[0];
            new_pairs_[j].told[1] = pairs_[i].told[1];
            events_.push_back({kStay, static_cast<uint32_t>(j++)});
            ++i;
        }
    }
    pairs_.swap(new_pairs_);
}

void PhysicsBackend::deliver_contacts() {
    if (events_.empty()) return;
    delivering_ = true;
    for (const Event& ev : events_) {
        PairRecord& r = ev.kind == kExit ? ended_[ev.index] : pairs_[ev.index];
        for (int s = 0; s < 2; ++s) {
            Collider* self = r.collider[s].get();
            if (!self) continue;
            if (ev.kind != kEnter && !r.told[s]) continue;
            Collider* other = r.collider[1 - s].get();
            // A side that left the world during this delivery hears nothing more of the pair;
            // its exit follows after the next step.
            if (ev.kind != kExit && (!self->physics_entry() || !other || !other->physics_entry()))
                continue;
            const SceneObject me = self->object();
            if (!me.active_in_hierarchy()) continue;
            if (ev.kind == kEnter) r.told[s] = true;
            const Handle<Collider> other_handle = r.collider[1 - s];
            const Handle<Rigidbody> other_body(other ? other->attached_rigidbody() : nullptr);
            Contact ct;
            ct.other = r.object[1 - s];
            ct.normal = s == 0 ? r.normal : -r.normal;
            ct.relative_velocity = s == 0 ? r.velocity_1_0 : -r.velocity_1_0;
            ct.point = r.trigger && other ? other->bounds().center : r.point;
            const Hook hook = kHooks[r.trigger ? 1 : 0][ev.kind];
            call_hooks(me, hook, ct, other_handle, other_body);
            // The body's object hears it too when the collider sits on a child.
            if (Collider* again = r.collider[s].get())
                if (Rigidbody* mine = again->attached_rigidbody(); mine && mine->object() != me)
                    call_hooks(mine->object(), hook, ct, other_handle, other_body);
        }
    }
    delivering_ = false;
    ended_.clear();
    events_.clear();
}

}  // namespace platform::physics_detail

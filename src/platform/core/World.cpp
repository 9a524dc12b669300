/*
 * Keeps the object tree, drives behaviour and service hooks through a frame, and frees objects at
 * set points. Objects enter through adopt, which lists their behaviours by hook and then spreads
 * the active state; refresh_live turns that state into on_enable, on_disable and a queued
 * on_start. step walks the hook lists, and destroy only queues work for the end of the frame.
 * Hooks can change the tree and the lists in the middle of a walk, so loops here go by index,
 * freed behaviours leave null entries, and compaction and sorting wait until a frame's walks are
 * over.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

namespace {
World* g_current = nullptr;

// The size is read again on each turn and the loop goes by index, since a hook may add a component
// and make the vector reallocate.
void for_each_behaviour(ObjectData* d, auto&& fn) {
    for (size_t i = 0; i < d->components.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(d->components[i])) fn(*b);
}
}  // namespace

// Worlds nest: the newest becomes current and remembers the one before it, which the destructor
// puts back if this world is still current.
World::World(uint64_t seed) : random_(seed), scheduler_(*this) {
    previous_ = g_current;
    g_current = this;
}

World::~World() {
    // Objects go first (their hooks may still use services), then the services, newest first.
    // Tearing down skips the per-object list upkeep, which would make this quadratic.
    tearing_down_ = true;
    // Walks a copy, because hooks that run during the teardown may still add roots to roots_.
    const std::vector<ObjectData*> roots = roots_;
    for (ObjectData* r : roots)
        if (object_slots().get(r->id)) destroy_now(r);
    // During teardown free_subtree leaves its behaviours in these lists, so the entries are stale
    // by now and are dropped unread.
    update_.clear();
    fixed_update_.clear();
    late_update_.clear();
    start_queue_.clear();
    while (!services_.empty()) services_.pop_back();
    if (g_current == this) g_current = previous_;
}

World* World::current() { return g_current; }

ObjectData* World::new_object(std::string name) {
    auto* d = new ObjectData();
    d->world = this;
    d->name = std::move(name);
    d->id = object_slots().add(d);
    return d;
}

SceneObject World::create_object(std::string name, SceneObject parent) {
    ObjectData* d = new_object(std::move(name));
    SceneObject o(d->id);
    adopt(o, parent);
    return o;
}

// Puts a staged tree under parent, or among the roots when parent is empty or belongs to another
// world. Registration comes before propagate_active, which ignores objects outside the world, and
// it means the first on_create already finds the whole subtree in place.
void World::adopt(SceneObject staged_root, SceneObject parent) {
    ObjectData* d = staged_root.data();
    if (!d || d->in_world) return;
    ObjectData* p = parent.data();
    if (p && p->world != this) p = nullptr;
    d->parent = p;
    if (p)
        p->children.push_back(d);
    else
        roots_.push_back(d);
    d->mark_pose_dirty();
    register_subtree(d);
    propagate_active(d);
}

// Works in two passes so that all the new roots are in the world before the first on_create runs;
// a hook on the first root can then find an object under the last one.
void World::adopt_all(const std::vector<SceneObject>& staged_roots) {
    std::vector<ObjectData*> added;
    for (SceneObject r : staged_roots) {
        ObjectData* d = r.data();
        if (!d || d->in_world) continue;
        d->parent = nullptr;
        roots_.push_back(d);
        d->mark_pose_dirty();
        register_subtree(d);
        added.push_back(d);
    }
    for (ObjectData* d : added)
        if (object_slots().get(d->id)) propagate_active(d);
}

void World::register_subtree(ObjectData* d) {
    d->in_world = true;
    ++object_count_;
    register_behaviours(d);
    for (size_t i = 0; i < d->children.size(); ++i) register_subtree(d->children[i]);
}

void World::register_behaviours(ObjectData* d) {
    for_each_behaviour(d, [&](Behaviour& b) { register_behaviour(b); });
}

// The lists hold behaviours by the hooks they have, live or not; step checks live_ and started_
// before it calls one.
void World::register_behaviour(Behaviour& b) {
    if (b.hooks_ & kHookUpdate) update_.push_back(&b);
    if (b.hooks_ & kHookFixedUpdate) fixed_update_.push_back(&b);
    if (b.hooks_ & kHookLateUpdate) late_update_.push_back(&b);
}

// Frees a tree that never entered the world. No on_disable or on_destroy runs for it, just the
// destructors.
void World::discard_staged(SceneObject staged_root) {
    ObjectData* d = staged_root.data();
    if (!d || d->in_world) return;
    free_subtree(d);
}

void World::on_component_added(ObjectData* d, Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) return;
    register_behaviour(*b);
    // On an inactive object on_create is put off until propagate_active first turns the object
    // active.
    if (d->active_in_hierarchy && !d->destroying) {
        if (!b->created_) {
            b->created_ = true;
            b->on_create();
        }
        if (component_slots().get(b->id())) refresh_live(*b);
    }
}

void World::on_active_changed(ObjectData* d) { propagate_active(d); }

// Expects d->parent to hold the new parent already. A move from root to root takes the object to
// the end of roots_.
void World::on_parent_changed(ObjectData* d, ObjectData* old_parent) {
    if (!d->in_world) return;
    if (!old_parent) roots_.erase(std::remove(roots_.begin(), roots_.end(), d), roots_.end());
    if (!d->parent) roots_.push_back(d);
    propagate_active(d);
}

// An object is active when its own flag is set, its parent is active and it is not being
// destroyed. An unchanged result ends the walk, since the children depend on nothing else above
// them. Otherwise its own components are told first, then its children.
void World::propagate_active(ObjectData* d) {
    if (!d->in_world) return;
    const bool parent_active = d->parent ? d->parent->active_in_hierarchy : true;
    const bool now = parent_active && d->active_self && !d->destroying;
    if (now == d->active_in_hierarchy) return;
    d->active_in_hierarchy = now;
    const SlotId self = d->id;
    if (now) {
        for (size_t i = 0; i < d->components.size(); ++i) {
            // A hook may have deactivated or destroyed this object meanwhile.
            if (!object_slots().get(self) || !d->active_in_hierarchy) return;
            auto* b = dynamic_cast<Behaviour*>(d->components[i]);
            if (!b) continue;
            if (!b->created_) {
                // Set before the hook, so that a nested activation from inside on_create does not
                // run it a second time.
                b->created_ = true;
                b->on_create();
            }
            if (component_slots().get(b->id()) && d->active_in_hierarchy) refresh_live(*b);
        }
    } else {
        for (size_t i = 0; i < d->components.size(); ++i) {
            if (!object_slots().get(self) || d->active_in_hierarchy) return;
            if (auto* b = dynamic_cast<Behaviour*>(d->components[i])) refresh_live(*b);
        }
    }
    for (size_t i = 0; i < d->children.size(); ++i) {
        // If a hook flipped the state back, the nested call has already dealt with the children,
        // and going on would work from an outdated value.
        if (!object_slots().get(self) || d->active_in_hierarchy != now) return;
        propagate_active(d->children[i]);
    }
}

// Brings live_ in line with the enabled flag and the object's state, and fires the matching hook
// on a change. live_ is written before the hook, so nested calls see the new state.
void World::refresh_live(Behaviour& b) {
    ObjectData* d = b.object().data();
    if (!d) return;
    const bool want =
        b.enabled_ && b.created_ && d->active_in_hierarchy && d->in_world && !d->destroying;
    if (want == b.live_) {
        // A disabled behaviour may still have sequences running. When its object then goes
        // inactive, live_ is already false and nothing changes, so they have to be stopped here.
        if (!d->active_in_hierarchy) scheduler_.stop_all(b);
        return;
    }
    b.live_ = want;
    if (want) {
        // on_enable runs at once while on_start waits for run_starts; the two flags keep a
        // behaviour from being queued twice or started again.
        if (!b.started_ && !b.start_queued_) {
            b.start_queued_ = true;
            start_queue_.push_back(&b);
        }
        b.on_enable();
    } else {
        b.on_disable();
        // Calls and sequences end with the object's activity, not with the enabled flag.
        if (component_slots().get(b.id()) && !b.object().active_in_hierarchy())
            scheduler_.stop_all(b);
    }
}

// The object stays usable until run_destroys; repeated requests for it are dropped by the pending
// flag.
void World::destroy(SceneObject object) {
    ObjectData* d = object.data();
    if (!d || d->destroy_pending) return;
    d->destroy_pending = true;
    destroy_queue_.push_back(object);
}

void World::destroy(SceneObject object, float delay_s) {
    if (!object) return;
    // Written as a negation so that a NaN delay, like zero or a negative one, queues the object
    // right away. With the clock at 10, a delay of 2.5 gives a due time of 12.5.
    if (!(delay_s > 0.0f)) return destroy(object);
    timed_destroys_.push_back({object, clock_.time() + delay_s});
}

void World::destroy_immediate(SceneObject object) {
    if (ObjectData* d = object.data()) destroy_now(d);
}

// The mark goes on the topmost ancestor, so asking for a child keeps its whole tree.
void World::keep_across_loads(SceneObject object) {
    ObjectData* d = object.data();
    if (!d) return;
    while (d->parent) d = d->parent;
    d->keep_across_loads = true;
}

// Runs in stages over the whole subtree: mark, disable, on_destroy, unlink, free. Memory goes
// last, so hooks can still reach the other objects of the subtree. The destroying flag turns a
// nested call from one of those hooks into a no-op.
void World::destroy_now(ObjectData* d) {
    if (d->destroying) return;
    const SlotId self = d->id;
    // Mark the subtree first so hooks see it going and nothing re-activates it.
    std::vector<ObjectData*> stack{d};
    while (!stack.empty()) {
        ObjectData* x = stack.back();
        stack.pop_back();
        x->destroying = true;
        for (ObjectData* c : x->children) stack.push_back(c);
    }
    disable_subtree(d);
    destroy_hooks(d);
    if (!object_slots().get(self)) return;
    if (d->parent) {
        auto& ch = d->parent->children;
        ch.erase(std::remove(ch.begin(), ch.end(), d), ch.end());
    } else if (d->in_world && !tearing_down_) {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), d), roots_.end());
    }
    free_subtree(d);
}

// Clears the active state parent first and calls on_disable just for behaviours that were live.
// Their calls and sequences are left to destroy_hooks.
void World::disable_subtree(ObjectData* d) {
    const bool was_active = d->active_in_hierarchy;
    d->active_in_hierarchy = false;
    if (was_active)
        for_each_behaviour(d, [&](Behaviour& b) {
            if (b.live_) {
                b.live_ = false;
                b.on_disable();
            }
        });
    for (size_t i = 0; i < d->children.size(); ++i) disable_subtree(d->children[i]);
}

void World::destroy_hooks(ObjectData* d) {
    for_each_behaviour(d, [&](Behaviour& b) {
        scheduler_.stop_all(b);
        // A behaviour whose object was never active got no on_create, so it gets no on_destroy
        // either.
        if (b.created_) b.on_destroy();
        scheduler_.stop_all(b);  // anything on_destroy scheduled
    });
    for (size_t i = 0; i < d->children.size(); ++i) destroy_hooks(d->children[i]);
}

// Frees children before their parent and calls no behaviour hooks; callers run those first where
// they are wanted.
void World::free_subtree(ObjectData* d) {
    for (ObjectData* c : d->children) {
        c->parent = nullptr;
        free_subtree(c);
    }
    d->children.clear();
    for (Component* c : d->components) {
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !tearing_down_) {
            // Null it out of the lists a frame may be walking, and only those it is in: with
            // thousands of behaviours, scanning every list per destroyed one adds up.
            const auto forget = [b](std::vector<Behaviour*>& list) {
                // Erasing would shift the entries under a running walk. With [A, B, C] and B freed
                // at index 1, the list becomes [A, null, C] and C is still met at index 2.
                std::replace(list.begin(), list.end(), b, static_cast<Behaviour*>(nullptr));
            };
            if (b->start_queued_) forget(start_queue_);
            if (b->hooks_ & kHookUpdate) forget(update_);
            if (b->hooks_ & kHookFixedUpdate) forget(fixed_update_);
            if (b->hooks_ & kHookLateUpdate) forget(late_update_);
            if (b->hooks_) lists_dirty_ = true;
        }
        component_slots().remove(c->id());
    }
    // Deleting starts after all of the object's component slots are removed, so a destructor that
    // looks up a sibling by id gets null, not a half-destroyed object.
    for (Component* c : d->components) delete c;
    d->components.clear();
    if (d->in_world) --object_count_;
    object_slots().remove(d->id);
    delete d;
}

// Shifts entries, so it must not run while one of these lists is being walked. The start queue is
// left out because run_starts empties it.
void World::compact_lists() {
    auto drop_null = [](std::vector<Behaviour*>& v) {
        v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
    };
    drop_null(update_);
    drop_null(fixed_update_);
    drop_null(late_update_);
    lists_dirty_ = false;
}

void World::run_starts() {
    // Behaviours enabled by another's on_start start in the same pass.
    for (size_t i = 0; i < start_queue_.size(); ++i) {
        Behaviour* b = start_queue_[i];
        if (!b) continue;
        // Cleared even when the behaviour is no longer live: one disabled before its start leaves
        // the queue here and is queued again when it is next enabled.
        b->start_queued_ = false;
        if (b->live_ && !b->started_) {
            b->started_ = true;
            b->on_start();
        }
    }
    start_queue_.clear();
}

// Due timed requests move into the queue and are carried out in this same pass. An on_destroy that
// queues further objects extends the loop, so they go now too; a timed request made there waits
// for the next call.
void World::run_destroys() {
    if (!timed_destroys_.empty()) {
        const double now = clock_.time();
        std::vector<TimedDestroy> keep;
        for (const TimedDestroy& t : timed_destroys_) {
            if (!t.object) continue;
            if (t.due <= now)
                destroy(t.object);
            else
                keep.push_back(t);
        }
        timed_destroys_.swap(keep);
    }
    for (size_t i = 0; i < destroy_queue_.size(); ++i)
        if (ObjectData* d = destroy_queue_[i].data()) destroy_now(d);
    destroy_queue_.clear();
}

void World::announce_scene_loaded() {
    for (size_t i = 0; i < phase_order_.size(); ++i) phase_order_[i]->on_scene_loaded();
}

// Runs one frame. Starts come before the first update, so a behaviour that goes live later in the
// frame gets its on_start, and with it its updates, in a following frame.
void World::step(float real_dt_s) {
    assert(!in_frame_ && "World::step is not re-entrant");
    in_frame_ = true;
    clock_.begin_frame(real_dt_s);
    const float dt = clock_.delta_time();

    for (size_t i = 0; i < phase_order_.size(); ++i) phase_order_[i]->on_frame_begin();
    run_starts();

    const int steps = clock_.take_fixed_steps();
    // There may be no fixed step in a frame, or several; in each one the behaviours go before the
    // services.
    for (int k = 0; k < steps; ++k) {
        clock_.set_in_fixed_step(true);
        // The count is taken up front, so behaviours added during the walk are left for a later
        // one. The lists do not shrink before compact_lists, so the index stays in range.
        const size_t n = fixed_update_.size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = fixed_update_[i];
            if (b && b->live_ && b->started_) b->on_fixed_update();
        }
        for (size_t i = 0; i < phase_order_.size(); ++i)
            phase_order_[i]->on_fixed_step(clock_.fixed_delta_time());
        clock_.set_in_fixed_step(false);
    }

    {
        const size_t n = update_.size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = update_[i];
            if (b && b->live_ && b->started_) b->on_update();
        }
    }
    for (size_t i = 0; i < phase_order_.size(); ++i) phase_order_[i]->on_update(dt);

    scheduler_.run_due();

    for (size_t i = 0; i < phase_order_.size(); ++i) phase_order_[i]->on_animate(dt);

    {
        const size_t n = late_update_.size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = late_update_[i];
            if (b && b->live_ && b->started_) b->on_late_update();
        }
    }
    for (size_t i = 0; i < phase_order_.size(); ++i) phase_order_[i]->on_late_update(dt);

    // Comes before the destroys, so sequences of an object queued for destruction in this frame
    // still get their end-of-frame resume.
    scheduler_.run_end_of_frame();
    run_destroys();
    if (lists_dirty_) compact_lists();
    in_frame_ = false;
    // Services added during the frame sit at the tail; sorting now gives them their proper place
    // in the end-of-frame walk.
    if (phases_dirty_) sort_phases();
    // in_frame_ is already false here, so this second flag is what makes add_service append and
    // not re-sort the list being walked.
    walking_end_of_frame_ = true;
    for (size_t i = 0; i < phase_order_.size(); ++i) phase_order_[i]->on_end_of_frame();
    walking_end_of_frame_ = false;
    if (phases_dirty_) sort_phases();
    // A scene load at the end of the frame may have destroyed objects.
    run_destroys();
    if (lists_dirty_) compact_lists();
}

// Steps until the real-time clock has moved on by seconds and returns the frame count. dt_s must
// advance that clock, or the loop does not end. The small slack avoids an extra frame when the
// summed steps land a hair below the target.
int World::run_for(float seconds, float dt_s) {
    int frames = 0;
    const double end = clock_.real_time() + seconds - 1e-9;
    while (clock_.real_time() < end) {
        step(dt_s);
        ++frames;
    }
    return frames;
}

// Visits depth first, parents before children and siblings in order, until fn returns false.
// Skipping an inactive object skips its whole subtree. The stack holds raw pointers, so fn must
// not free objects.
void World::visit(bool include_inactive, const std::function<bool(ObjectData*)>& fn) const {
    std::vector<ObjectData*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        ObjectData* d = stack.back();
        stack.pop_back();
        if (!include_inactive && !d->active_in_hierarchy) continue;
        if (!fn(d)) return;
        // Pushed in reverse so that the first child is popped first.
        for (auto it = d->children.rbegin(); it != d->children.rend(); ++it) stack.push_back(*it);
    }
}

SceneObject World::find(std::string_view name_or_path) const {
    if (name_or_path.find('/') != std::string_view::npos) {
        SceneObject o = find_path(name_or_path);
        // find_path also matches inactive objects, so if its first match is inactive the result is
        // empty, even when a later object with the same path is active.
        return o.active_in_hierarchy() ? o : SceneObject();
    }
    SceneObject found;
    visit(false, [&](ObjectData* d) {
        if (d->name != name_or_path) return true;
        found = SceneObject(d->id);
        return false;
    });
    return found;
}

// For "/Level/Door/Handle" the leading slash goes, "Level" is matched against the roots and
// "Door/Handle" is looked up below. Roots may share a name, so a failed lookup moves on to the
// next one.
SceneObject World::find_path(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (ObjectData* r : roots_) {
        if (r->name != first) continue;
        if (slash == std::string_view::npos) return SceneObject(r->id);
        if (SceneObject o = SceneObject(r->id).find_child(path.substr(slash + 1))) return o;
    }
    return {};
}

SceneObject World::find_with_tag(std::string_view tag) const {
    SceneObject found;
    visit(false, [&](ObjectData* d) {
        if (d->tag != tag) return true;
        found = SceneObject(d->id);
        return false;
    });
    return found;
}

std::vector<SceneObject> World::find_all_with_tag(std::string_view tag) const {
    std::vector<SceneObject> out;
    visit(false, [&](ObjectData* d) {
        if (d->tag == tag) out.emplace_back(d->id);
        return true;
    });
    return out;
}

std::vector<SceneObject> World::roots() const {
    std::vector<SceneObject> out;
    out.reserve(roots_.size());
    for (ObjectData* r : roots_) out.emplace_back(r->id);
    return out;
}

// services_ owns the service and keeps creation order. A second service of the same type takes
// over the map entry, while both keep getting phase calls.
void World::add_service(std::type_index type, std::unique_ptr<Service> s) {
    Service* raw = s.get();
    services_.push_back(std::move(s));
    service_map_[type] = raw;
    if (in_frame_ || walking_end_of_frame_) {
        // A phase may be walking the list: append now, sort into place when the frame ends.
        phase_order_.push_back(raw);
        phases_dirty_ = true;
        return;
    }
    sort_phases();
}

// Starts again from creation order, and the stable sort keeps it for equal values: A, B, C with
// orders 0, -10, 0 become B, A, C.
void World::sort_phases() {
    phase_order_.clear();
    for (auto& x : services_) phase_order_.push_back(x.get());
    std::stable_sort(phase_order_.begin(), phase_order_.end(),
                     [](Service* a, Service* b) { return a->order() < b->order(); });
    phases_dirty_ = false;
}

}  // namespace platform

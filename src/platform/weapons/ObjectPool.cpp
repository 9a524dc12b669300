/*
 * Keeps a list of deactivated copies per template name and reuses them before making new ones.
 * spawn() pops a waiting copy or falls back to make_copy(); release() deactivates a copy and
 * pushes it under the name in its mark. Listed handles can go stale, so the mark and active state
 * are checked when an entry is popped or counted. The mark's use counter ties a delayed release to
 * one hand-out, and on_update() carries out those that are due.
 */
#include "platform/weapons/ObjectPool.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/weapons/PooledObject.h"

namespace platform {

ObjectPool::ObjectPool(World& world) : Service(world) {}

std::vector<SceneObject>& ObjectPool::free_list(std::string_view template_name) {
    auto it = free_.find(template_name);
    if (it == free_.end())
        it = free_.emplace(std::string(template_name), std::vector<SceneObject>{}).first;
    return it->second;
}

SceneObject ObjectPool::make_copy(std::string_view template_name, const Vec3& position,
                                  const Quat& rotation, SceneObject parent) {
    SceneObject o =
        world().service<SceneManager>().spawn(template_name, position, rotation, parent);
    if (!o) return {};
    ++misses_;
    auto* mark = o.get_component<PooledObject>();
    if (!mark) mark = o.add_component<PooledObject>();
    mark->template_ = std::string(template_name);
    mark->in_pool_ = false;
    mark->uses_ += 1;
    return o;
}

SceneObject ObjectPool::spawn(std::string_view template_name, const Vec3& position,
                              const Quat& rotation, SceneObject parent) {
    if (template_name.empty()) {
        log_error("object pool: spawn without a template name; nothing spawned");
        return {};
    }
    if (auto it = free_.find(template_name); it != free_.end()) {
        std::vector<SceneObject>& list = it->second;
        while (!list.empty()) {
            SceneObject o = list.back();
            list.pop_back();
            auto* mark = o.get_component<PooledObject>();  // null once the object is dead
            if (!mark || !mark->in_pool_) continue;
            // Cleared before the active check, so a copy dropped from the list there can still
            // come back through release().
            mark->in_pool_ = false;
            // Someone switched it on while it waited: it is in use elsewhere, not ours to hand out.
            if (o.active_self()) continue;
            ++hits_;
            // Counted before activation, so a release_after() called from an on_enable hook
            // records this use.
            mark->uses_ += 1;
            // Parent first, then pose: the pose is in world space and must hold under the new
            // parent.
            if (o.parent() != parent) o.set_parent(parent, false);
            o.set_position_and_rotation(position, rotation);
            o.set_active(true);  // on_enable of the whole copy runs before we return it
            return o;
        }
    }
    return make_copy(template_name, position, rotation, parent);
}

void ObjectPool::release(SceneObject object) {
    if (!object) return;
    auto* mark = object.get_component<PooledObject>();
    if (!mark) {
        world().destroy(object);
        return;
    }
    if (mark->in_pool_) return;
    // Set before deactivating, so a hook that releases the object again returns early and cannot
    // list it twice. The push comes last, so a spawn made by a hook cannot pick this copy up
    // half-way.
    mark->in_pool_ = true;
    object.set_active(false);
    // A hook of the deactivation may have destroyed it.
    if (object) free_list(mark->template_).push_back(object);
}

void ObjectPool::release_after(SceneObject object, float delay_s) {
    if (!object) return;
    const auto* mark = object.get_component<PooledObject>();
    if (!mark) {
        world().destroy(object, delay_s);
        return;
    }
    // Remembers the current use: with uses_ 3 and a delay of 2 at time 10, it is due at 12. If the
    // copy is returned and spawned again at 11, uses_ is 4 and the timer is dropped.
    timers_.push_back({object, mark->uses_, world().clock().time() + std::max(0.0f, delay_s)});
}

int ObjectPool::prewarm(std::string_view template_name, int count) {
    int made = 0;
    // Tops up rather than adds: with 1 waiting and a count of 3 it makes 2. A failed copy ends the
    // loop.
    while (static_cast<int>(waiting(template_name)) < count) {
        SceneObject o = make_copy(template_name, Vec3(0.0f), quat_identity(), {});
        if (!o) break;
        ++made;
        release(o);
    }
    return made;
}

size_t ObjectPool::waiting(std::string_view template_name) const {
    auto it = free_.find(template_name);
    if (it == free_.end()) return 0;
    size_t n = 0;
    for (const SceneObject& o : it->second) {
        const auto* mark = o.get_component<PooledObject>();
        if (mark && mark->in_pool_ && !o.active_self()) ++n;
    }
    return n;
}

void ObjectPool::on_update(float) {
    if (timers_.empty()) return;
    const double now = world().clock().time();
    // Collect first: a release runs on_disable hooks, which may ask for more delayed releases.
    due_.clear();
    auto keep = std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) {
        if (!t.object) return true;
        if (now + 1e-9 < t.due_s) return false;
        due_.push_back(t);
        return true;
    });
    timers_.erase(keep, timers_.end());
    for (const Timer& t : due_) {
        // Checked again for each timer, since hooks run by an earlier release may have returned,
        // reused or destroyed this object.
        const auto* mark = t.object.get_component<PooledObject>();
        if (!mark || mark->uses_ != t.uses || mark->in_pool_) continue;
        release(t.object);
    }
}

}  // namespace platform

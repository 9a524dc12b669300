#pragma once
// The object pool: copies of templates that are handed out, returned deactivated and handed out
// again, so a weapon firing all level long builds each projectile once. A spawn takes a waiting
// copy of the template when there is one (a hit) and copies the template only when there is none
// (a miss); the copies it makes carry a PooledObject. Returning an object the pool never made
// destroys it instead, so callers need not know where an object came from.
//
// Waiting copies stay in the scene, deactivated: a scene load destroys them with everything else
// and the pool simply forgets the dead handles. docs/weapons.md has the whole contract.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Service.h"

namespace platform {

class ObjectPool : public Service {
public:
    /// The world's pool (world.service<ObjectPool>()): no copies until the first spawn.
    explicit ObjectPool(World& world);

    /// An active copy of the template at the world pose (under parent when given): a waiting copy
    /// when there is one, else a new copy. Null (error logged) when the template fails to load.
    SceneObject spawn(std::string_view template_name, const Vec3& position, const Quat& rotation,
                      SceneObject parent = {});
    /// Hands the object back: a pooled copy is deactivated and waits for the next spawn of its
    /// template; any other object is destroyed (end of frame). A null handle is ignored.
    void release(SceneObject object);
    /// release() after delay_s of game time (stands still at time scale 0). A pooled copy that
    /// was returned and handed out again meanwhile is left alone.
    void release_after(SceneObject object, float delay_s);
    /// Makes copies until `count` wait for the template; returns how many it made.
    int prewarm(std::string_view template_name, int count);

    /// Copies of the template waiting now (dead ones left out).
    size_t waiting(std::string_view template_name) const;
    /// Spawns that had to copy the template (prewarming counts too).
    int64_t misses() const { return misses_; }
    /// Spawns served by a waiting copy.
    int64_t hits() const { return hits_; }

    void on_update(float dt_s) override;

private:
    struct Timer {
        SceneObject object;
        uint32_t uses;
        double due_s;
    };
    std::vector<SceneObject>& free_list(std::string_view template_name);
    SceneObject make_copy(std::string_view template_name, const Vec3& position,
                          const Quat& rotation, SceneObject parent);

    std::map<std::string, std::vector<SceneObject>, std::less<>> free_;
    std::vector<Timer> timers_;
    std::vector<Timer> due_;  // scratch of on_update, kept for its capacity
    int64_t misses_ = 0;
    int64_t hits_ = 0;
};

}  // namespace platform

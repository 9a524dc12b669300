#pragma once
// PooledObject: the mark the object pool puts on every copy it makes. It says which template the
// copy came from and whether it is waiting in the pool; ReturnToPool hands the object back
// (deactivated, kept for the next spawn of that template) instead of destroying it.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class ObjectPool;

class PooledObject : public Component {
public:
    /// The template this object is a copy of.
    const std::string& template_name() const { return template_; }
    /// True while the object waits in the pool (deactivated, not in use).
    bool in_pool() const { return in_pool_; }
    /// Counts the spawns that handed this object out; a delayed return of an earlier use
    /// compares it so it never takes back a later one.
    uint32_t uses() const { return uses_; }

    /// Returns the object to its pool (deactivates it); nothing when it already waits there.
    void ReturnToPool();

    static void describe(Type<PooledObject>& t);

private:
    friend class ObjectPool;
    std::string template_;
    bool in_pool_ = false;
    uint32_t uses_ = 0;
};

}  // namespace platform

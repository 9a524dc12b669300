/*
 * Registers "ReturnToPool" as an operation, which passes the component's own object to
 * ObjectPool::release() and does nothing without one.
 */
#include "platform/weapons/PooledObject.h"

#include "platform/core/World.h"
#include "platform/weapons/ObjectPool.h"

namespace platform {

void PooledObject::describe(Type<PooledObject>& t) {
    t.op("ReturnToPool", &PooledObject::ReturnToPool);
}

void PooledObject::ReturnToPool() {
    if (!object()) return;
    world().service<ObjectPool>().release(object());
}

MS_REGISTER_TYPE(PooledObject);

}  // namespace platform

#include "platform/nav/NavMeshSource.h"

#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavMeshCache.h"

namespace platform {

void NavMeshSource::describe(Type<NavMeshSource>& t) {
    t.field("area", &NavMeshSource::area)
        .field("include_children", &NavMeshSource::include_children)
        // Built meshes are process state: each test starts without them.
        .reset([] { NavMeshCache::clear(); });
}

MS_REGISTER_TYPE(NavMeshSource);

}  // namespace platform

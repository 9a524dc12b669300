/*
 * Exposes the whole property set as one field, "properties".
 */
#include "platform/render/Material.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

MS_REGISTER_TYPE(Material);

void Material::describe(Type<Material>& t) { t.field("properties", &Material::properties); }

}  // namespace platform

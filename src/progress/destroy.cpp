/*
 * Asks the world at start for a delayed removal of its object.
 */
#include "progress/destroy.h"

#include "platform/core/World.h"

namespace {
constexpr float kLife_s = 10.0f;
}  // namespace

MS_REGISTER_TYPE(destroy);

void destroy::on_start() { world().destroy(object(), kLife_s); }

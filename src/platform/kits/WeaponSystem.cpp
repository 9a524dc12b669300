/*
 * Registers WeaponSystem, whose one switch is defined inline in its header.
 */
#include "platform/kits/WeaponSystem.h"

namespace platform {

MS_REGISTER_TYPE(WeaponSystem);

}  // namespace platform

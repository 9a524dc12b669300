#pragma once
// The weapon-launcher kit's process-wide switches. The on-screen display (ammunition, reload
// progress, weapon icon) is drawn only while show_hud is set.
#include "platform/core/TypeRegistry.h"

namespace platform {

class WeaponSystem {
public:
    static inline bool show_hud = true;

    static void describe(Type<WeaponSystem>& t) { t.static_field("show_hud", &WeaponSystem::show_hud); }
};

}  // namespace platform

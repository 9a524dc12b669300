#pragma once
// Hides `MyParent` whenever its own object is hidden (or removed).
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class DestroyWhenNull : public platform::Behaviour {
public:
    platform::SceneObject MyParent;

    void on_disable() override { MyParent.set_active(false); }

    static void describe(platform::Type<DestroyWhenNull>& t);
};

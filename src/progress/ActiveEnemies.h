#pragma once
// Shows a group of objects with itself: activating it activates every object of `Enemies`,
// deactivating it deactivates them all.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class ActiveEnemies : public platform::Behaviour {
public:
    std::vector<platform::SceneObject> Enemies;

    void on_enable() override { set_all(true); }
    void on_disable() override { set_all(false); }

    static void describe(platform::Type<ActiveEnemies>& t);

private:
    void set_all(bool on) {
        for (platform::SceneObject e : Enemies) e.set_active(on);
    }
};

#pragma once
// On every piece of spawned traffic. Whoever spawns it gives it `watch` (the object it stays
// around) and `on_despawn`; once the object is farther than `distance` from `watch` it puts
// itself away (deactivates, back to its pool). Whenever a live piece goes (put away,
// deactivated by anyone, destroyed) `on_despawn` is called once, so the spawner's live counts
// come down; it is given anew each time the piece is spawned.
#include <functional>

#include "platform/core/Component.h"

namespace platform {

template <typename T>
class Type;

class TrafficDespawn : public Behaviour {
public:
    float distance = 250.0f;  // units; 0 or less: never put away for distance
    float check_interval_s = 0.5f;
    SceneObject watch;
    std::function<void()> on_despawn;

    void on_enable() override;
    void on_disable() override;
    void on_update() override;

    static void describe(Type<TrafficDespawn>& t);

private:
    float until_check_s_ = 0.0f;
};

}  // namespace platform

#pragma once
// On a ragdoll copy: shows one of its alternative part effects when it appears and removes the
// ragdoll 2 s after its first frame.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class RagdollOff : public platform::Behaviour {
public:
    std::vector<platform::SceneObject> parti;  // alternative part effects
    int _rand = 0;

    void on_enable() override;
    void on_start() override;
    /// Destroys the ragdoll.
    void Off();

    static void describe(platform::Type<RagdollOff>& t);
};

#pragma once
// A plain follower: every frame it closes a tenth of the gap to its target and takes the
// target's rotation (only while the positions differ).
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class SmoothFollow222 : public platform::Behaviour {
public:
    platform::SceneObject target;

    void on_update() override;

    static void describe(platform::Type<SmoothFollow222>& t);
};

#pragma once
// Growing a form of a conversion rig over time, started by its animation events.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

/// Grows (or shrinks) Player to a size over the first half of a 4 s sequence, then holds it.
class ScaleObject : public platform::Behaviour {
public:
    platform::SceneObject Player;
    float size_x = 1.0f, size_y = 1.0f, size_z = 1.0f;
    platform::Vec3 StartScale{1.0f};

    void on_start() override;
    void StartScalling();
    void BackToOrignalScale();

    static void describe(platform::Type<ScaleObject>& t);

private:
    platform::Sequence ScaleOverTime(float duration_s);
};

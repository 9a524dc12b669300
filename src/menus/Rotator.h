#pragma once
// Turns its object about the vertical axis by a curve of time: each frame the yaw grows by
// curve(t) x speed degrees, and pitch and roll are set back to 0.
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class Rotator : public platform::Behaviour {
public:
    platform::AnimationCurve curve;
    float speed = 0.0f;

    void on_update() override;
    float elapsed() const { return time; }
    static void describe(platform::Type<Rotator>& t);

private:
    float time = 0.0f;
};

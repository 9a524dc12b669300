#pragma once
// A waypoint of a MoveAiPointsScript chain (a trigger tagged "AIPOINT"): names the waypoint
// that comes after it.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class NextAiPointAssign : public platform::Behaviour {
public:
    platform::SceneObject nextPoint;

    platform::SceneObject NextPoint() const { return nextPoint; }
    void NextPoint(platform::SceneObject point) { nextPoint = point; }

    static void describe(platform::Type<NextAiPointAssign>& t);
};

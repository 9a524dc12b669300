#pragma once
// Markers of the plane forms, found by type: the enemy plane and the player's plane.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class Plane_AI : public platform::Behaviour {
public:
    static void describe(platform::Type<Plane_AI>&) {}
};

class Plane_Player : public platform::Behaviour {
public:
    static void describe(platform::Type<Plane_Player>&) {}
};

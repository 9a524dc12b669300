#pragma once
// A 2D collider of a screen-plane object (a touch area of the user interface): its box and its
// enabled switch. Nothing in the 3D physics world sees it; the game only switches groups of them
// on and off.
#include "platform/core/Component.h"

namespace platform {

template <typename T>
class Type;

class Collider2D : public Behaviour {
public:
    float width = 1.0f;
    float height = 1.0f;
    bool is_trigger = false;

    static void describe(Type<Collider2D>& t);
};

}  // namespace platform
